#pragma once

#include "Platform/Storage/JsonField.h"
#include "Platform/Storage/JsonResult.h"

#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// A plain record of public fields that lists them once, in declaration order:
//
//     struct Score {
//         std::string Name;
//         std::vector<int> Points;
//         static constexpr auto JsonFields() {
//             return std::tuple{JsonField{"Name", &Score::Name}, JsonField{"Points", &Score::Points}};
//         }
//     };
template <class T>
concept JsonRecordType = std::default_initializable<T> && requires {
    T::JsonFields();
};

// Records to JSON text and back: one object with exactly the listed members in the listed order.
// Fields may be bool, integers, floating-point numbers, strings, vectors of these and other records.
// Doubles are written in their shortest form that reads back to the same bits (negative zero
// included); integers are checked against the range of their field.
//
// Nothing here throws: every failure comes back as a JsonResult whose error names the place and the
// problem. Members that a record does not list are ignored when reading.
class JsonRecord {
public:
    using Json = nlohmann::ordered_json;

    template <JsonRecordType T>
    static JsonResult<std::string> ToJson(const T& record) {
        JsonResult<Json> value = ToValue(record);
        if (!value) {
            return JsonResult<std::string>::Failure(value.Error());
        }
        return JsonResult<std::string>::Success(value.Value().dump());
    }

    template <JsonRecordType T>
    static JsonResult<T> FromJson(std::string_view text) {
        Json value;
        try {
            value = Json::parse(text, LimitDepth);
        } catch (const Problem& problem) {
            return JsonResult<T>::Failure(problem.Text);
        } catch (const Json::exception& error) {
            return JsonResult<T>::Failure("not valid JSON: " + WithoutPrefix(error.what()));
        }
        return FromValue<T>(value);
    }

    // The object itself, for callers that put a record inside a larger document.
    template <JsonRecordType T>
    static JsonResult<Json> ToValue(const T& record) {
        try {
            return JsonResult<Json>::Success(Write(record));
        } catch (const Problem& problem) {
            return JsonResult<Json>::Failure(problem.Text);
        }
    }

    template <JsonRecordType T>
    static JsonResult<T> FromValue(const Json& value) {
        try {
            T record{};
            Read(value, record);
            return JsonResult<T>::Success(std::move(record));
        } catch (const Problem& problem) {
            return JsonResult<T>::Failure(problem.Text);
        } catch (const Json::exception& error) {
            return JsonResult<T>::Failure(WithoutPrefix(error.what()));
        }
    }

private:
    // Raised inside this class only and turned into a JsonResult before returning; each level on
    // the way out puts its place in front ("member TreeData: element 3: ...").
    struct Problem {
        std::string Text;
    };

    // Far deeper than any record, and shallow enough that no recursion over the document (a copy
    // of a member, a dump) can run out of stack.
    static constexpr int MaxDepth = 200;

    static bool LimitDepth(int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth) {
            throw Problem{"nested deeper than " + std::to_string(MaxDepth) + " levels"};
        }
        return true;
    }

    template <class T>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    template <class T>
    static constexpr bool IsInteger = std::integral<T> && !std::same_as<T, bool>;

    // "[json.exception.parse_error.101] parse error at ..." without the bracketed library code.
    static std::string WithoutPrefix(std::string_view message) {
        if (message.starts_with('[')) {
            const std::size_t end = message.find("] ");
            if (end != std::string_view::npos) {
                message.remove_prefix(end + 2);
            }
        }
        return std::string(message);
    }

    // What was found instead, shortened for messages. Arrays and objects are only counted: input may
    // nest them deeper than a recursive dump could go.
    static std::string Found(const Json& value) {
        constexpr std::size_t Longest = 40;
        if (value.is_null()) {
            return "null";
        }
        if (value.is_array() || value.is_object()) {
            const std::size_t count = value.size();
            return std::string(value.is_array() ? "an array of " : "an object of ") + std::to_string(count) +
                   (value.is_array() ? (count == 1 ? " element" : " elements")
                                     : (count == 1 ? " member" : " members"));
        }
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (text.size() > Longest) {
            text = text.substr(0, Longest) + "...";
        }
        return std::string(value.is_string() ? "string " : value.is_boolean() ? "" : "number ") + text;
    }

    [[noreturn]] static void Expected(std::string_view what, const Json& value) {
        throw Problem{"expected " + std::string(what) + ", got " + Found(value)};
    }

    template <class F>
    static void At(std::string_view place, F&& step) {
        try {
            step();
        } catch (Problem& problem) {
            problem.Text = std::string(place) + ": " + problem.Text;
            throw;
        }
    }

    template <class T>
    static Json Write(const T& value) {
        if constexpr (JsonRecordType<T>) {
            Json object = Json::object();
            std::apply(
                [&](const auto&... field) {
                    (At("member " + std::string(field.Name),
                        [&] { object[std::string(field.Name)] = Write(value.*(field.Member)); }),
                     ...);
                },
                T::JsonFields());
            return object;
        } else if constexpr (IsVector<T>::value) {
            Json array = Json::array();
            for (std::size_t i = 0; i < value.size(); ++i) {
                At("element " + std::to_string(i), [&] { array.push_back(Write(value[i])); });
            }
            return array;
        } else if constexpr (std::floating_point<T>) {
            static_assert(!std::same_as<T, long double>, "JSON numbers are doubles");
            if (!std::isfinite(value)) {
                // JSON has no such number; nlohmann would write null and the record would not read back.
                throw Problem{std::string(std::isnan(value) ? "NaN" : "an infinite value") +
                              " cannot be written as JSON"};
            }
            return Json(static_cast<double>(value));
        } else if constexpr (std::same_as<T, std::string>) {
            Json text(value);
            try {
                (void)text.dump();
            } catch (const Json::exception& error) {
                throw Problem{"text is not valid UTF-8: " + WithoutPrefix(error.what())};
            }
            return text;
        } else {
            static_assert(IsInteger<T> || std::same_as<T, bool>,
                          "a JSON record field of a kind not supported");
            return Json(value);
        }
    }

    template <class T>
    static void Read(const Json& json, T& value) {
        if constexpr (JsonRecordType<T>) {
            if (!json.is_object()) {
                Expected("an object", json);
            }
            std::apply(
                [&](const auto&... field) { (ReadMember(json, field.Name, value.*(field.Member)), ...); },
                T::JsonFields());
        } else if constexpr (IsVector<T>::value) {
            if (!json.is_array()) {
                Expected("an array", json);
            }
            value.clear();
            value.resize(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                At("element " + std::to_string(i), [&] { Read(json[i], value[i]); });
            }
        } else if constexpr (std::floating_point<T>) {
            ReadFloating(json, value);
        } else if constexpr (std::same_as<T, std::string>) {
            if (!json.is_string()) {
                Expected("a string", json);
            }
            value = json.template get_ref<const std::string&>();
        } else if constexpr (std::same_as<T, bool>) {
            if (!json.is_boolean()) {
                Expected("true or false", json);
            }
            value = json.template get<bool>();
        } else {
            static_assert(IsInteger<T>, "a JSON record field of a kind not supported");
            ReadInteger(json, value);
        }
    }

    template <class T>
    static void ReadMember(const Json& object, std::string_view name, T& value) {
        const auto found = object.find(std::string(name));
        if (found == object.end()) {
            throw Problem{"missing member " + std::string(name)};
        }
        At("member " + std::string(name), [&] { Read(*found, value); });
    }

    template <class T>
    static void ReadInteger(const Json& json, T& value) {
        const bool fits = json.is_number_unsigned()  ? std::in_range<T>(json.template get<std::uint64_t>())
                          : json.is_number_integer() ? std::in_range<T>(json.template get<std::int64_t>())
                                                     : false;
        if (!fits) {
            Expected("an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                         std::to_string(std::numeric_limits<T>::max()),
                     json);
        }
        value = json.is_number_unsigned() ? static_cast<T>(json.template get<std::uint64_t>())
                                          : static_cast<T>(json.template get<std::int64_t>());
    }

    template <class T>
    static void ReadFloating(const Json& json, T& value) {
        if (!json.is_number()) {
            Expected("a number", json);
        }
        const double number = json.template get<double>();
        // Narrowing a double beyond the field's range is undefined, so refuse it.
        if constexpr (!std::same_as<T, double>) {
            if (std::abs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
                Expected("a number within the range of its field", json);
            }
        }
        value = static_cast<T>(number);
    }
};

} // namespace Platform
