#pragma once
// The key the .pbx archives are scrambled with. The packer and the game share this header.
constexpr const char kArchiveKey[] = "SaltMariner:shells,brine&lanterns-1987-KEYS";
static_assert(sizeof(kArchiveKey) - 1 == 43, "the archive key is 43 characters");
