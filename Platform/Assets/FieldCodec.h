/*
 * Converts JSON values into C++ fields, choosing the conversion at compile time from the field's
 * type. Each specialization checks the JSON kind, reports a mismatch through the ValueReader and
 * then writes `out`; the code after a check relies on Fail not returning. Vectors and glm vectors
 * delegate to the codec of their items, so range checks and messages stay in one place. Assets and
 * object references are handed to the reader, and a reference is filled in by a callback that
 * keeps the address of the field.
 */
#pragma once

#include "Platform/Assets/ValueReader.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// How a field of type T is read from its JSON value. Supported: bool, whole numbers, float,
// double, std::string, glm::vec2/vec3/vec4 (arrays of numbers; a colour is a vec4 [r, g, b, a]),
// std::shared_ptr to an asset type ("@Path"), Ref<GameObject> and Ref<component> ("#Child/Path"),
// and std::vector of any of these (JSON arrays). JSON null leaves an asset or reference empty.
template <class T, class Enable = void>
struct FieldCodec {
    // Depends on T so that it fires when an unsupported type is used, not when the header is
    // merely included.
    static_assert(sizeof(T) == 0, "this type cannot be a registered field");
};

// Whether a field holds references to template objects (which data assets cannot have).
template <class T>
struct HoldsObjectRef : std::false_type {};
template <class T>
struct HoldsObjectRef<Ref<T>> : std::true_type {};
// Recurses, so a vector of references, even a nested one, counts as holding them.
template <class T>
struct HoldsObjectRef<std::vector<T>> : HoldsObjectRef<T> {};

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& value, bool& out, ValueReader& reader) {
        if (!value.is_boolean()) {
            reader.Fail("expected true or false, not " + ValueReader::Show(value));
        }
        out = value.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& value, T& out, ValueReader& reader) {
        // Tested first because is_number_integer is also true for unsigned values; reading one
        // above the int64 maximum as signed would change it. A number written as 7.0 is a float in
        // nlohmann's terms and is refused.
        if (value.is_number_unsigned()) {
            Store(value.get<std::uint64_t>(), out, value, reader);
        } else if (value.is_number_integer()) {
            Store(value.get<std::int64_t>(), out, value, reader);
        } else {
            reader.Fail("expected a whole number, not " + ValueReader::Show(value));
        }
    }

private:
    template <class N>
    static void Store(N number, T& out, const nlohmann::json& value, ValueReader& reader) {
        // Compares by mathematical value whatever the signedness: for a std::uint8_t field, 255
        // passes while 256 and -1 fail. A plain cast would wrap them to 0 and 255.
        if (!std::in_range<T>(number)) {
            reader.Fail(ValueReader::Show(value) + " is out of range");
        }
        out = static_cast<T>(number);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& value, T& out, ValueReader& reader) {
        if (!value.is_number()) {
            reader.Fail("expected a number, not " + ValueReader::Show(value));
        }
        const double number = value.get<double>();
        // Checked before the cast, since converting a double beyond the range of float is
        // undefined. For a float field 1e39 fails, while 0.1 passes and is rounded to the nearest
        // float.
        if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
            reader.Fail(ValueReader::Show(value) + " is out of range");
        }
        out = static_cast<T>(number);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& value, std::string& out, ValueReader& reader) {
        if (!value.is_string()) {
            reader.Fail("expected a string, not " + ValueReader::Show(value));
        }
        out = value.get<std::string>();
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Read(const nlohmann::json& value, glm::vec<N, float, glm::defaultp>& out,
                     ValueReader& reader) {
        // The order matters: size and items are looked at once the value is known to be an array.
        // A vec3 takes [1, 2, 3] but not [1, 2] or [1, 2, "3"].
        const bool numbers =
            value.is_array() && value.size() == static_cast<std::size_t>(N) &&
            std::all_of(value.begin(), value.end(), [](const auto& item) { return item.is_number(); });
        if (!numbers) {
            reader.Fail("expected an array of " + std::to_string(N) + " numbers, not " +
                        ValueReader::Show(value));
        }
        for (glm::length_t i = 0; i < N; ++i) {
            // Goes through the float codec so that each component gets the same range check as a
            // single float.
            FieldCodec<float>::Read(value[static_cast<std::size_t>(i)], out[i], reader);
        }
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    // std::vector<bool> packs its items and returns proxies, so out[i] could not bind to the bool&
    // that the item codec takes.
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> cannot be a field; use std::vector<int>");

    static void Read(const nlohmann::json& value, std::vector<E>& out, ValueReader& reader) {
        if (!value.is_array()) {
            reader.Fail("expected an array, not " + ValueReader::Show(value));
        }
        // Drops earlier contents first, so every item starts from its default value rather than
        // from what a default-constructed owner put there.
        out.clear();
        // Sized once: object references keep the addresses of the items until they are resolved.
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Names the item by its zero-based index in messages for as long as this pass of the
            // loop lasts.
            auto scope = reader.Enter("item " + std::to_string(i));
            FieldCodec<E>::Read(value[i], out[i], reader);
        }
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<A>& out, ValueReader& reader) {
        out = reader.ReadAsset<A>(value);
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& value, Ref<GameObject>& out, ValueReader& reader) {
        // Emptied first, so a default value does not survive when the JSON is null and no target
        // is set. The callback holds `out` by reference, so the field must stay at its address
        // until the reference is resolved.
        out = {};
        reader.ReadObjectRef(value,
                             [&out](GameObject& target, ValueReader&) { out = Ref<GameObject>(target); });
    }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const nlohmann::json& value, Ref<C>& out, ValueReader& reader) {
        out = {};
        // The callback uses the reader it is given, `at`, and does not capture `reader`, which may
        // be gone by the time the reference is resolved.
        reader.ReadObjectRef(value, [&out](GameObject& target, ValueReader& at) {
            // The path names an object, so the component is looked up on it here; an object
            // without one fails instead of leaving the reference empty.
            C* component = target.GetComponent<C>();
            if (component == nullptr) {
                at.Fail("object " + target.Name() + " has no " + at.RegisteredName(typeid(C)));
            }
            out = Ref<C>(component);
        });
    }
};

} // namespace Platform
