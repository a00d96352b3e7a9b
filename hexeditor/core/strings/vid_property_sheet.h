// The property string: one "name=value" line (CR LF) per public setting,
// written and read through a sheet of bindings the control provides (it has
// no run-time type information to walk). Which names may take part at all is
// a fixed table; the owner can narrow it further.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vid {

// Text that is not a value of the property's type.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number outside the property's range.
class ERangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The names that may appear in a property string (compared ignoring case).
extern const std::array<std::string_view, 67> kPublicPropertyNames;
bool InPublicPropertyTable(std::string_view path);
bool SameName(std::string_view a, std::string_view b);

enum class TVIDPropKind : uint8_t {
    Integer, // signed decimal within [Min, Max]
    Char,    // the character's code in decimal
    Bool,    // True or False
    Enum,    // one of Idents, by ordinal
    Set,     // members of Idents, bit i for Idents[i]
    String,
};

struct TVIDProperty {
    std::string Name; // full path, such as Colors.Background
    TVIDPropKind Kind = TVIDPropKind::Integer;
    int64_t Min = INT32_MIN;
    int64_t Max = INT32_MAX;
    std::vector<std::string_view> Idents;
    // Every kind but String travels as a number (ordinal, bits, code, 0/1).
    std::function<int64_t()> GetNumber;
    std::function<void(int64_t)> SetNumber;
    std::function<std::string()> GetText;
    std::function<void(const std::string&)> SetText;
};

// A value converted from its text, ready for the property's setter.
struct TVIDPropValue {
    int64_t Number = 0;
    std::string Text;
};

class TVIDPropertySheet {
public:
    using TIsPublic = std::function<bool(std::string_view path)>;

    // Properties in output order.
    void Add(TVIDProperty property) { FProps.push_back(std::move(property)); }
    const std::vector<TVIDProperty>& Properties() const { return FProps; }
    const TVIDProperty* Find(std::string_view path) const;

    // Every property isPublic admits, one line each.
    std::string Write(const TIsPublic& isPublic) const;
    // Sets every property isPublic admits that a line names, in line order,
    // each from the first line carrying its name. All values are converted
    // before any is set (EConvertError, ERangeError); when a setter refuses
    // its value, the properties are put back as they were and its error
    // propagates. Lines without "=" or naming nothing public are skipped.
    void Read(std::string_view text, const TIsPublic& isPublic) const;

    // The written form of a property's current value, and the read form.
    static std::string Format(const TVIDProperty& property);
    static TVIDPropValue Parse(const TVIDProperty& property, std::string_view text);

private:
    static void Apply(const TVIDProperty& property, const TVIDPropValue& value);
    std::vector<TVIDProperty> FProps;
};

} // namespace vid
