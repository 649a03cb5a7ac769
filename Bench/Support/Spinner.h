#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"

#include <cstdint>

// An updating component of the kind the game has many of: it keeps time and turns its object.
class Spinner : public Platform::ComponentOf<Spinner> {
public:
    float Elapsed = 0.0f;
    std::int64_t Updates = 0;

protected:
    void OnUpdate() override {
        ++Updates;
        Elapsed += Scene().Time().DeltaTime();
        GameObject().SetLocalRotation(glm::angleAxis(Elapsed, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
};
