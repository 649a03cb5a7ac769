#pragma once

#include "Platform/Assets/FieldCodec.h"
#include "Platform/Assets/RegisteredType.h"
#include "Platform/Core/Scene.h"

#include <string>
#include <type_traits>

namespace Platform {

class DataAsset;

// Declares the fields of a registered type, by member pointer:
//
//     registry.Register<Mover>("Mover").Field("Speed", &Mover::Speed).Field("Target", &Mover::Target);
//
// A private member can be registered from inside its class (a static Register function).
template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(RegisteredType& type) : _type(&type) {}

    // Raises GameError for a name used twice or reserved by the file format ("type", "enabled").
    template <class M, class C>
    TypeRegistration& Field(std::string name, M C::*member) {
        static_assert(!std::is_function_v<M>, "a field is a data member");
        static_assert(std::is_base_of_v<C, T>, "the member belongs to this type or one of its bases");
        static_assert(!(std::is_base_of_v<DataAsset, T> && HoldsObjectRef<M>::value),
                      "a data asset has no template objects to refer to");
        _type->AddField(std::move(name),
                        [member](void* self, const nlohmann::json& value, ValueReader& reader) {
                            FieldCodec<M>::Read(value, static_cast<T*>(self)->*member, reader);
                        });
        return *this;
    }

    // An operation without arguments that a template may bind to, such as a button's click:
    //
    //     registry.Register<AdsManager>("AdsManager").Operation("ShowRewardedAd",
    //     &AdsManager::ShowRewardedAd);
    template <class C>
    TypeRegistration& Operation(std::string name, void (C::*operation)()) {
        static_assert(std::is_base_of_v<Component, T>, "only components have operations to bind to");
        static_assert(std::is_base_of_v<C, T>, "the operation belongs to this type or one of its bases");
        _type->AddOperation(std::move(name), [operation](Scene& scene, GameObject* target) {
            T* self = target != nullptr ? target->GetComponent<T>() : scene.FindObjectOfType<T>();
            if (self == nullptr) {
                return false;
            }
            (self->*operation)();
            return true;
        });
        return *this;
    }

private:
    RegisteredType* _type;
};

} // namespace Platform
