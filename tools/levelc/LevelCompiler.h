#pragma once
// The compiler of level sources: one directive a line into records, then the checks of the
// whole level (LevelValidator.cpp). Internal to levelc; LevelSource.h is the interface.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LevelFields.h"
#include "LevelSource.h"
#include "TextureCatalog.h"
#include "WorldLayer.h"

struct Directive {
    int line = 0;
    std::string verb;
    std::string texture;                       // the positional texture name, when given
    std::vector<std::pair<std::string, std::string>> args;  // key=value, bare words as "1"
    std::string note;                          // a secret's note: the rest of its line
};

struct Origin {
    int line;
    std::string what;
};

class Compiler {
public:
    Compiler(const std::string& fileName, std::vector<std::string>& errors)
        : file_(fileName), errors_(errors) {}

    bool Run(const std::string& text, CompiledLevel& out);

private:
    void Error(int line, const std::string& message) {
        errors_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
    }

    bool ParseLine(const std::string& raw, int line, Directive& d);
    void Handle(const Directive& d);

    // Arguments of the directive being handled.
    bool Has(const std::string& key) const;
    bool Number(const std::string& key, double& value, bool required);
    double NumberOr(const std::string& key, double fallback);
    void MarkUsed(const std::string& key) { used_.insert(key); }
    void CheckUnused();
    // Applies every argument that names a field of the record and was not used otherwise.
    bool ApplyOverrides(void* record, const std::vector<FieldDesc>& fields);

    const TextureEntry* Texture(bool required);
    bool ExpectKind(const TextureEntry* e, std::initializer_list<TextureKind> kinds);
    void SetCell(ObjectHead& head, const TextureEntry& e, int cell);
    ObjectHead Head(const TextureEntry& e, double x, double y);

    void LevelObjects(const std::string& verb);
    void Enemy();
    void Item();
    void Layer(bool parallax);
    void Raw();
    void Secret();
    // The drawn world of a level with a look (WorldLayer.h).
    bool ReadLook(const Directive& d);
    void EarthOfGround(const TextureEntry& e, double x, double y, double width, double height, bool holds);
    void LayLookedWorld();
    // Compiles generated source lines and moves their records to `at` in their table.
    template <class Record>
    void Generated(const std::vector<std::string>& lines, std::vector<Record>& table,
                   std::vector<int>& origins, std::size_t at);

    void AddObject(const LevelObject& o) {
        out_->objects.push_back(o);
        objectOrigins_.push_back(line_);
    }

    void Validate();
    void ValidateStrips();
    void ValidateLinks();
    void ValidateStart();
    void ValidateLimits();
    void ValidateScoring();

    std::string file_;
    std::vector<std::string>& errors_;
    CompiledLevel* out_ = nullptr;
    const Directive* d_ = nullptr;
    std::set<std::string> used_;
    int line_ = 0;
    int levelLine_ = 0;
    // The look, when the source has one: where its strips and its earth go in their tables.
    bool looked_ = false;
    int lookLine_ = 0;
    WorldLook look_;
    std::vector<EarthRect> earth_;
    std::size_t stripsAt_ = 0, earthAt_ = 0;
    bool earthPlaced_ = false;
    std::vector<int> objectOrigins_, enemyOrigins_, layerOrigins_, coverOrigins_, itemOrigins_;
};
