#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Effects/Gradient.h"

#include <string>

namespace Platform {

// A gradient in a file: an array of 1 to 8 keys in order of time, each {"Time": t, "Value": v}
// with t in [0, 1] and v a number (sizes) or a colour [r, g, b, a].
template <class T>
struct FieldCodec<Gradient<T>> {
    static void Read(const nlohmann::json& value, Gradient<T>& out, ValueReader& reader) {
        if (!value.is_array() || value.empty() || value.size() > Gradient<T>::MaxKeys) {
            reader.Fail("expected an array of 1 to " + std::to_string(Gradient<T>::MaxKeys) +
                        " gradient keys, not " + ValueReader::Show(value));
        }
        Gradient<T> read{T{}};
        read.Clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto scope = reader.Enter("key " + std::to_string(i));
            ReadKey(value[i], read, reader);
        }
        out = read;
    }

private:
    static void ReadKey(const nlohmann::json& key, Gradient<T>& into, ValueReader& reader) {
        if (!key.is_object() || key.size() != 2 || !key.contains("Time") || !key.contains("Value")) {
            reader.Fail("expected {\"Time\": t, \"Value\": v}, not " + ValueReader::Show(key));
        }
        float time = 0.0f;
        T keyValue{};
        {
            auto scope = reader.Enter("Time");
            FieldCodec<float>::Read(key["Time"], time, reader);
            const auto keys = into.Keys();
            if (time < 0.0f || time > 1.0f || (!keys.empty() && time < keys.back().Time)) {
                reader.Fail("key times lie in [0, 1] in order, not " + ValueReader::Show(key["Time"]));
            }
        }
        {
            auto scope = reader.Enter("Value");
            FieldCodec<T>::Read(key["Value"], keyValue, reader);
        }
        into.AddKey(time, keyValue);
    }
};

} // namespace Platform
