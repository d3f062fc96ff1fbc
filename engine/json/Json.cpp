/*
 * Turns JSON text into a document tree and back without losing digits, and supplies the
 * conversions that the JsonGet and JsonRead templates call. On the way in, ParseJson lets
 * nlohmann's reader drive a DomBuilder, which puts each value straight into the tree and holds
 * either the finished root or an error text. On the way out, DumpJson walks the tree with its own
 * stack and hands leaves to the Write helpers. Decimal decides in both directions whether a double
 * stands for a number exactly or its text must be kept. The json_detail functions report failure
 * by returning false or null and filling an optional error string, which callers then extend with
 * the field or entry.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Goes through the text because the binary value of a double such as 0.1 is not exactly 0.1, while
// its shortest text is. Gives nothing for a double Decimal cannot hold, such as 1e300.
std::optional<Decimal> ShortestDecimal(double value)
{
    // The longest shortest form, like -1.7976931348623157e+308, takes 24 characters, so the output
    // is not cut and written.size stays within the buffer.
    char buffer[32];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
    return Decimal::Parse(std::string_view(buffer, written.size));
}

// `position` counts from 1, as nlohmann does: the end of the text is one past its last byte.
std::string ParseErrorAt(std::string_view text, size_t position, std::string_view detail)
{
    const size_t end = std::min(position, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return fmt::format("JSON parse error at byte {} (line {}, column {}): {}", position, line, position - lineStart,
        detail);
}

// Builds the document from nlohmann's SAX events. Open containers are always the last element of their parent, and
// nothing is added to a parent while a child is open, so the pointers on the stack stay valid.
class DomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Keeps only a view, so the text must outlive the builder.
    explicit DomBuilder(std::string_view text) : m_Text(text) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    // Also receives integers too wide for 64 bits. 0.1 equals its double's shortest text and
    // becomes a float node; 18446744073709551616 has the shortest text 1.8446744073709552e+19,
    // which is a different value, so it stays text. A number outside Decimal's range, such as
    // 1e300, cannot be compared and is kept as a double.
    bool number_float(number_float_t value, const string_t& text)
    {
        if (std::isfinite(value)) {
            const std::optional<Decimal> exact = Decimal::Parse(text);
            if (!exact || exact == ShortestDecimal(value))
                return Put(value);
        }
        // The double would lose digits: keep the number's own text.
        return Put(text);
    }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(Json::binary(std::move(static_cast<binary_t::container_type&>(value)))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    // operator[] adds a null entry for a new key and finds the old entry for a repeated one, so
    // {"a":1,"b":2,"a":3} ends as a=3, b=2. The entry's address holds until the next key is added
    // to this object, by which time its value is complete.
    bool key(string_t& key)
    {
        m_Element = &(*m_Stack.back())[std::move(key)];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& ex)
    {
        // Drop nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 2: " lead-in; the
        // place is given below, counted the same way (from 1, the end of the text being one past its last byte).
        std::string detail = JsonExceptionText(ex);
        // Other messages, such as the one for a number overflow, have no such lead-in and are kept
        // whole.
        if (detail.starts_with("parse error"))
            if (const size_t colon = detail.find(": "); colon != std::string::npos)
                detail.erase(0, colon + 2);
        m_Error = ParseErrorAt(m_Text, position, detail);
        // ParseJson compares this with the place of a NUL byte to tell whether the cut caused the
        // error.
        m_ErrorPosition = position;
        return false;
    }

    Json& Root() { return m_Root; }
    const std::string& Error() const { return m_Error; }
    // Where the reader stopped on a syntax error (one past the last byte it read); 0 for other errors.
    size_t ErrorPosition() const { return m_ErrorPosition; }

private:
    // Stores a value in the place the innermost open container dictates: the root, the end of an
    // array, or the entry key() prepared. It leaves the stored node's address in m_Last, which
    // Open needs.
    template <class Value>
    bool Put(Value&& value)
    {
        if (m_Stack.empty()) {
            m_Root = Json(std::forward<Value>(value));
            m_Last = &m_Root;
        } else if (m_Stack.back()->is_array()) {
            m_Last = &m_Stack.back()->emplace_back(std::forward<Value>(value));
        } else {
            *m_Element = Json(std::forward<Value>(value));
            m_Last = m_Element;
        }
        return true;
    }
    bool Open(Json::value_t type)
    {
        // Checked before the push, so 512 open containers pass and the 513th stops the reader.
        // m_ErrorPosition stays 0 here, which keeps ParseJson from taking this for a syntax error.
        if (m_Stack.size() >= static_cast<size_t>(kJsonMaxDepth)) {
            m_Error = fmt::format("JSON nesting deeper than {} levels", kJsonMaxDepth);
            return false;
        }
        // A bare value_t makes an empty container of that type. It is stored in its parent first
        // and filled in place, so closing it needs no move.
        Put(type);
        m_Stack.push_back(m_Last);
        return true;
    }
    bool Close()
    {
        m_Stack.pop_back();
        return true;
    }

    std::string_view m_Text;
    Json m_Root;
    // The open containers, outermost first. They point into m_Root, so the tree must not be moved
    // before parsing ends.
    std::vector<Json*> m_Stack;
    Json* m_Element = nullptr; // where the value after the current key goes
    Json* m_Last = nullptr;
    std::string m_Error;
    size_t m_ErrorPosition = 0;
};

void WriteString(std::string& out, const Json& string)
{
    try {
        // dump returns a fresh string, so when it throws nothing has been appended yet and the
        // retry below starts from an unchanged `out`.
        out += string.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::type_error& e) {
        Log::Warning("Invalid UTF-8 in a JSON string; replaced: {}", JsonExceptionText(e));
        out += string.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

void WriteFloat(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{}", value);
    // Searches only this number's characters, since earlier output may hold a '.' or an 'e'. 3.0
    // is formatted as "3" and becomes "3.0"; 1e+20 is left alone.
    if (out.find_first_of(".e", start) == std::string::npos)
        out += ".0";
}

void WriteScalar(std::string& out, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out += "null"; break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: fmt::format_to(std::back_inserter(out), "{}", value.get<int64_t>()); break;
    case Json::value_t::number_unsigned: fmt::format_to(std::back_inserter(out), "{}", value.get<uint64_t>()); break;
    case Json::value_t::number_float: WriteFloat(out, value.get<double>()); break;
    case Json::value_t::string: WriteString(out, value); break;
    // DumpJson opens containers that have content itself, so only empty ones arrive at this case
    // and the next.
    case Json::value_t::object: out += "{}"; break;
    case Json::value_t::array: out += "[]"; break;
    case Json::value_t::binary: out += value.dump(); break;
    }
}

} // namespace

JsonParseResult ParseJson(std::string_view text)
{
    // nlohmann's reader takes a NUL byte for the end of the text, so a text cut short by one would read as whole.
    // No JSON text holds a raw NUL (inside a string it must be escaped): read up to it, then refuse it unless the
    // part before it already failed on its own.
    const size_t nul = text.find('\0');
    // With no NUL, `nul` is npos and substr keeps the whole text.
    const std::string_view readable = text.substr(0, nul);
    JsonParseResult result;
    size_t stoppedAt = 0;
    try {
        DomBuilder builder(readable);
        // sax_parse is strict by default: anything but whitespace after the first value is an
        // error. It returns false as soon as a builder callback does.
        if (Json::sax_parse(readable.begin(), readable.end(), &builder)) {
            result.value = std::move(builder.Root());
        } else {
            result.error = builder.Error().empty() ? "JSON parse error" : builder.Error();
            stoppedAt = builder.ErrorPosition();
        }
    } catch (const std::exception& e) {
        result.error = fmt::format("JSON parse error: {}", JsonExceptionText(e));
    }
    // An error beyond `nul` means the reader ran into the cut. For "[1", NUL, "]" the NUL is at
    // index 2 and the reader stops at position 3, so the NUL is blamed; for "[x" and a NUL it
    // stops at 2 and its own message stays.
    if (nul != std::string_view::npos && (result.value || stoppedAt > nul)) {
        result.value.reset();
        result.error = ParseErrorAt(text, nul + 1, "unexpected NUL byte");
    }
    return result;
}

std::string DumpJson(const Json& value, int indent)
{
    // Iterative, so a document built in code may nest as deep as memory allows.
    struct Frame {
        const Json* container;
        Json::const_iterator next;
    };
    std::vector<Frame> stack;
    std::string out;
    // An indent of 0 still breaks lines, just without leading spaces.
    const bool pretty = indent >= 0;
    auto newLine = [&](size_t depth) {
        if (pretty) {
            out += '\n';
            out.append(depth * static_cast<size_t>(indent), ' ');
        }
    };

    // The value to write next. Each round writes it if set, then takes one step in the innermost
    // container: closing it or choosing its next child.
    const Json* pending = &value;
    for (;;) {
        if (pending) {
            if (pending->is_structured() && !pending->empty()) {
                out += pending->is_object() ? '{' : '[';
                stack.push_back({pending, pending->cbegin()});
            } else {
                WriteScalar(out, *pending);
            }
            pending = nullptr;
        }
        if (stack.empty())
            break;
        Frame& frame = stack.back();
        if (frame.next == frame.container->cend()) {
            // Read before pop_back, which ends the life of the frame.
            const bool object = frame.container->is_object();
            stack.pop_back();
            // After the pop the size is the container's own depth, so the closing bracket lines up
            // with the line that opened it.
            newLine(stack.size());
            out += object ? '}' : ']';
            continue;
        }
        if (frame.next != frame.container->cbegin())
            out += ',';
        newLine(stack.size());
        if (frame.container->is_object()) {
            // Wrapping the key in a Json string gives it the same escaping and UTF-8 repair as
            // string values.
            WriteString(out, Json(frame.next.key()));
            out += pretty ? ": " : ":";
        }
        pending = &frame.next.value();
        // Advanced now, because the child may push a frame and reallocate the stack, leaving this
        // reference dangling. When the child closes, its parent already stands at the following
        // item.
        ++frame.next;
    }
    return out;
}

void to_json(Json& json, const Decimal& value)
{
    // Tests the value, not the scale, so 2.0 becomes the integer 2. The range check must come
    // before ToInt64, which would saturate.
    if (value.IsInteger() && value >= Decimal(std::numeric_limits<int64_t>::min())
        && value <= Decimal(std::numeric_limits<int64_t>::max())) {
        json = value.ToInt64();
        return;
    }
    const double approximate = value.ToDouble();
    // 0.1 passes and becomes a float. 9223372036854775808, one past the int64 range, has the
    // shortest text 9.223372036854776e+18, a different value, and so becomes a string. A double
    // without a Decimal compares unequal too.
    if (ShortestDecimal(approximate) == value)
        json = approximate;
    else
        json = value.ToString();
}

void from_json(const Json& json, Decimal& value)
{
    switch (json.type()) {
    case Json::value_t::number_integer: value = Decimal(json.get<int64_t>()); return;
    case Json::value_t::number_unsigned: value = Decimal(json.get<uint64_t>()); return;
    case Json::value_t::number_float: {
        const double number = json.get<double>();
        // Infinity and NaN are turned away here; a finite double too large for Decimal comes back
        // empty from ShortestDecimal. Both end in the throw, before `value` is touched.
        std::optional<Decimal> parsed = std::isfinite(number) ? ShortestDecimal(number) : std::nullopt;
        if (!parsed)
            throw Json::type_error::create(302, fmt::format("number {} is outside the decimal range", number), &json);
        value = *parsed;
        return;
    }
    case Json::value_t::string: {
        const std::string& text = json.get_ref<const std::string&>();
        std::optional<Decimal> parsed = Decimal::Parse(text);
        if (!parsed)
            throw Json::type_error::create(302, fmt::format("text \"{}\" is not a decimal number", text), &json);
        value = *parsed;
        return;
    }
    default:
        throw Json::type_error::create(302,
            fmt::format("type must be a number or a decimal text, but is {}", json.type_name()), &json);
    }
}

std::string JsonExceptionText(const std::exception& error)
{
    // A view into the exception's own message, hence the copy on return. Messages without the
    // bracketed prefix come back unchanged.
    std::string_view text = error.what();
    if (text.starts_with("[json.exception."))
        if (const size_t end = text.find("] "); end != std::string_view::npos)
            text.remove_prefix(end + 2);
    return std::string(text);
}

namespace json_detail {

namespace {

// Returns false in every case, so a converter can report and leave in one statement, and accepts a
// null `error`.
bool Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

// Numbers and booleans are shown by value, anything else by type name, so a message never carries
// a whole array or a long text.
std::string Found(const Json& value)
{
    if (value.is_number() || value.is_boolean())
        return DumpJson(value);
    return value.type_name();
}

} // namespace

bool ToBool(const Json& value, bool& out, std::string* error)
{
    if (!value.is_boolean())
        return Fail(error, fmt::format("expected true or false, found {}", Found(value)));
    out = value.get<bool>();
    return true;
}

bool ToInt64(const Json& value, int64_t min, int64_t max, int64_t& out, std::string* error)
{
    int64_t number = 0;
    bool fits = false;
    // Must be tested first: is_number_integer is also true for unsigned nodes. Without `fits`,
    // 18446744073709551615 would turn into -1 and could pass the range check.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        fits = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        number = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        number = value.get<int64_t>();
        fits = true;
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // NaN differs from itself and is refused here; infinity equals its own truncation and is
        // caught by the bounds below.
        if (d != std::trunc(d))
            return Fail(error, fmt::format("expected an integer, found {}", Found(value)));
        // The upper bound is exclusive because the largest int64 has no exact double; the nearest
        // one is 2^63, which is already too big. Casting a double outside the range is undefined,
        // so the cast waits for this check.
        fits = d >= -0x1p63 && d < 0x1p63;
        number = fits ? static_cast<int64_t>(d) : 0;
    } else {
        return Fail(error, fmt::format("expected an integer, found {}", Found(value)));
    }
    if (!fits || number < min || number > max)
        return Fail(error, fmt::format("integer {} is outside {}..{}", Found(value), min, max));
    out = number;
    return true;
}

bool ToUInt64(const Json& value, uint64_t max, uint64_t& out, std::string* error)
{
    uint64_t number = 0;
    bool fits = false;
    if (value.is_number_unsigned()) {
        number = value.get<uint64_t>();
        fits = true;
    } else if (value.is_number_integer()) {
        const int64_t i = value.get<int64_t>();
        // A negative number wraps to a huge unsigned one in the cast below, so this flag, not the
        // comparison with `max`, is what rejects it.
        fits = i >= 0;
        number = static_cast<uint64_t>(i);
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d != std::trunc(d))
            return Fail(error, fmt::format("expected an integer, found {}", Found(value)));
        fits = d >= 0 && d < 0x1p64;
        number = fits ? static_cast<uint64_t>(d) : 0;
    } else {
        return Fail(error, fmt::format("expected an integer, found {}", Found(value)));
    }
    if (!fits || number > max)
        return Fail(error, fmt::format("integer {} is outside 0..{}", Found(value), max));
    out = number;
    return true;
}

bool ToDouble(const Json& value, double& out, std::string* error)
{
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Decimal's grammar decides what counts as a number; the full text then rounds once to a double.
        if (const std::optional<Decimal> exact = Decimal::Parse(text)) {
            // from_chars does not accept a leading '+', though Decimal's grammar does.
            const size_t skip = text.starts_with('+') ? 1 : 0;
            double parsed = 0;
            const auto [end, status] = std::from_chars(text.data() + skip, text.data() + text.size(), parsed);
            // Reading the text directly avoids rounding twice, first to Decimal's 28 places and
            // then to a double. The Decimal serves when from_chars reports a range error or stops
            // early.
            out = status == std::errc() && end == text.data() + text.size() ? parsed : exact->ToDouble();
            return true;
        }
        return Fail(error, fmt::format("expected a number, found text \"{}\"", text));
    }
    return Fail(error, fmt::format("expected a number, found {}", Found(value)));
}

bool ToString(const Json& value, std::string& out, std::string* error)
{
    if (!value.is_string())
        return Fail(error, fmt::format("expected a text, found {}", Found(value)));
    out = value.get_ref<const std::string&>();
    return true;
}

// `missing` separates an absent key from an `object` of the wrong type, which is an error even for
// optional fields. A key holding null counts as present and goes on to the conversion. The result
// points into `object` and lives no longer than it.
const Json* Field(const Json& object, std::string_view key, bool required, bool& missing, std::string* error)
{
    missing = false;
    if (!object.is_object()) {
        Fail(error, fmt::format("expected an object with field \"{}\", found {}", key, Found(object)));
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        missing = true;
        if (required)
            Fail(error, fmt::format("missing field \"{}\"", key));
        return nullptr;
    }
    return &*it;
}

// Prepends to the message already in `error`, so it must follow the failed conversion. Nested
// calls build a path from the outside in, such as: field "pos": entry 1: expected a number, found
// null.
void FieldError(std::string_view key, std::string* error)
{
    if (error)
        *error = fmt::format("field \"{}\": {}", key, *error);
}

bool IsArray(const Json& value, std::optional<size_t> size, std::string* error)
{
    if (!value.is_array())
        return Fail(error, fmt::format("expected an array, found {}", Found(value)));
    // The exact length matters to JsonGet, which indexes the array once for each slot of a
    // std::array.
    if (size && value.size() != *size)
        return Fail(error, fmt::format("expected an array of {} values, found {}", *size, value.size()));
    return true;
}

bool IsObject(const Json& value, std::string* error)
{
    if (!value.is_object())
        return Fail(error, fmt::format("expected an object, found {}", Found(value)));
    return true;
}

// Works like FieldError for list elements; JsonGet passes indices that count from 0.
void EntryError(size_t index, std::string* error)
{
    if (error)
        *error = fmt::format("entry {}: {}", index, *error);
}

} // namespace json_detail

} // namespace engine
