// Level files as bytes and back, and the dump of a level as source text.
#include <cstring>
#include <sstream>

#include "LevelFields.h"
#include "LevelSource.h"
#include "TextureCatalog.h"

namespace {

// Each record is written as its 4-byte tag followed by the record's raw in-memory bytes. The file
// therefore follows the host's byte order and struct layout, and ReadLevelFile reads it back the
// same way.
template <typename T>
void AppendRecords(std::string& bytes, int32_t tag, const std::vector<T>& records) {
    for (const T& r : records) {
        bytes.append(reinterpret_cast<const char*>(&tag), sizeof tag);
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
}

// Writes one line per record: the verb, then the texture name in place of TexId when the theme's
// catalog knows the id, then key=value for every other nonzero field. This relies on TexId being
// the first field of each table. An id the catalog lacks falls through and prints as TexId=N.
template <typename T>
void DumpRecords(std::ostringstream& out, const char* verb, const std::vector<T>& records,
                 const std::vector<FieldDesc>& fields, const std::string& theme) {
    for (const T& r : records) {
        out << verb;
        const TextureEntry* e = FindTexture(theme, r.TexId);
        bool first = true;
        for (const FieldDesc& f : fields) {
            if (first && e) {
                out << ' ' << e->name;
                first = false;
                continue;
            }
            first = false;
            const std::string text = FieldText(&r, f);
            if (!text.empty()) out << ' ' << f.name << '=' << text;
        }
        out << '\n';
    }
}

}  // namespace

// Levels 1–5, 6–10 and 11–15 map to the three themes. Any other number gives an empty string.
std::string ThemeOfLevel(int number) {
    if (number >= 1 && number <= 5) return "forest";
    if (number >= 6 && number <= 10) return "castle";
    if (number >= 11 && number <= 15) return "ice";
    return std::string();
}

std::string CompiledLevel::FileBytes() const {
    std::string bytes;
    AppendRecords(bytes, TagLevelObject, objects);
    AppendRecords(bytes, TagEnemyObject, enemies);
    AppendRecords(bytes, TagParallaxObject, parallax);
    AppendRecords(bytes, TagCoveringObject, coverings);
    AppendRecords(bytes, TagCollectableObject, items);
    return bytes;
}

// Records are appended to out's tables without clearing them, in the order their tags appear.
// Empty input returns true and adds nothing.
bool ReadLevelFile(const std::string& bytes, CompiledLevel& out, std::string& error) {
    std::size_t at = 0;
    auto take = [&](void* into, std::size_t size) {
        if (bytes.size() - at < size) return false;
        std::memcpy(into, bytes.data() + at, size);
        at += size;
        return true;
    };
    while (at < bytes.size()) {
        int32_t tag = 0;
        if (!take(&tag, sizeof tag)) return error = "a tag cut short at byte " + std::to_string(at), false;
        bool ok = true;
        switch (tag) {
            case TagLevelObject: out.objects.emplace_back(); ok = take(&out.objects.back(), sizeof(LevelObject)); break;
            case TagEnemyObject: out.enemies.emplace_back(); ok = take(&out.enemies.back(), sizeof(EnemyObject)); break;
            case TagParallaxObject: out.parallax.emplace_back(); ok = take(&out.parallax.back(), sizeof(ParallaxObject)); break;
            case TagCoveringObject: out.coverings.emplace_back(); ok = take(&out.coverings.back(), sizeof(CoveringObject)); break;
            case TagCollectableObject: out.items.emplace_back(); ok = take(&out.items.back(), sizeof(CollectableObject)); break;
            default:
                // The tag has already been consumed, so at - 4 is the byte where it began.
                error = "unknown tag " + std::to_string(tag) + " at byte " + std::to_string(at - 4);
                return false;
        }
        if (!ok) {
            error = "a record cut short at the end of the file";
            return false;
        }
    }
    return true;
}

std::string DumpLevel(const CompiledLevel& level) {
    std::ostringstream out;
    out << "# dumped by levelc\n";
    // The level and theme lines appear only when number is set. ReadLevelFile never sets it, so a
    // dump of a read file has no level line, and Run rejects a source without one.
    if (level.number) out << "level " << level.number << "\ntheme " << level.theme << "\n";
    DumpRecords(out, "raw-object", level.objects, kObjectFields, level.theme);
    DumpRecords(out, "raw-enemy", level.enemies, kEnemyFields, level.theme);
    DumpRecords(out, "raw-parallax", level.parallax, kLayerFields, level.theme);
    DumpRecords(out, "raw-cover", level.coverings, kLayerFields, level.theme);
    DumpRecords(out, "raw-item", level.items, kItemFields, level.theme);
    return out.str();
}
