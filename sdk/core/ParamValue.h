#pragma once

#include "engine/json/Decimal.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Lumafen {

// An enumeration value as analytics sees it: by its member name (`AdFormat::INTER` travels as "INTER").
struct EnumName {
    std::string name;
    bool operator==(const EnumName&) const = default;
};

// One value of an analytics parameter, a common parameter or a remote-configuration default. Analytics types it by
// the alternative held: the two integers become integer parameters, float, double and Decimal double parameters,
// everything else (texts, booleans, enumeration names) a text; the empty alternative is a missing value.
using ParamValue = std::variant<std::monostate, int32_t, int64_t, float, double, engine::Decimal, bool, std::string,
                                EnumName>;

// The value's text form: integers in decimal, floating point in its shortest round-trip form, booleans "True" and
// "False", enumerations by name, a missing value as empty text.
std::string ParamText(const ParamValue& value);
bool IsMissing(const ParamValue& value);

// A map from parameter name to value that keeps insertion order, as the SDK's parameter dictionaries do. Setting
// an existing name replaces its value in place.
class ParamMap {
public:
    using Entry = std::pair<std::string, ParamValue>;

    ParamMap() = default;
    ParamMap(std::initializer_list<Entry> entries);

    void Set(std::string_view name, ParamValue value);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The value under `name`, or nothing.
    const ParamValue* Find(std::string_view name) const;
    ParamValue* Find(std::string_view name);
    // Removes `name`; false when it was not there.
    bool Erase(std::string_view name);

    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }
    auto begin() { return m_Entries.begin(); }
    auto end() { return m_Entries.end(); }

    bool operator==(const ParamMap&) const = default;

private:
    std::vector<Entry> m_Entries;
};

} // namespace Lumafen
