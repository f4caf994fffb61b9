#pragma once
// The record fields a level source can name, with where each lies in its record: the compiler
// sets them from key=value words and the dump writes them back.
#include <cstddef>
#include <string>
#include <vector>

enum class FieldType { I32, I16, F32, F64 };

struct FieldDesc {
    const char* name;
    std::size_t offset;
    FieldType type;
};

extern const std::vector<FieldDesc> kObjectFields;
extern const std::vector<FieldDesc> kEnemyFields;
extern const std::vector<FieldDesc> kLayerFields;
extern const std::vector<FieldDesc> kItemFields;

const FieldDesc* FindField(const std::vector<FieldDesc>& fields, const std::string& name);
// Sets the field from `value`; false when an integer field cannot hold it.
bool SetField(void* record, const FieldDesc& f, double value);
// The field as text, or empty when it is zero.
std::string FieldText(const void* record, const FieldDesc& f);
