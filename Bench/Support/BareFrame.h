#pragma once

#include "Bench/Support/BareScheduler.h"
#include "Bench/Support/FrameWork.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// The work of SpinnerScene's frame without the engine: each object's component updated through a
// plain virtual call, then each routine resumed from a vector of handles. What the engine frame
// is measured against.
class BareFrame {
public:
    explicit BareFrame(int objects, FrameWork work = FrameWork::UpdatesAndRoutines);

    void Step(int frames);

    std::int64_t Resumes() const { return _resumes; }
    std::int64_t Updates() const;

private:
    struct Object {
        glm::vec3 LocalPosition{0.0f};
        glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 LocalScale{1.0f};
    };

    struct Clock {
        float DeltaTime = 1.0f / 30.0f;
        double GameTime = 0.0;
        std::int64_t FrameCount = 0;
    };

    class Behaviour {
    public:
        virtual ~Behaviour() = default;
        virtual void Update() = 0;
    };

    class Spinner : public Behaviour {
    public:
        Spinner(Object& object, const Clock& clock) : _object(object), _clock(clock) {}
        void Update() override;
        std::int64_t Updates = 0;

    private:
        Object& _object;
        const Clock& _clock;
        float _elapsed = 0.0f;
    };

    Clock _clock;
    std::vector<std::unique_ptr<Object>> _objects;
    std::vector<std::unique_ptr<Spinner>> _spinners;
    std::vector<Behaviour*> _behaviours;
    BareScheduler _scheduler;
    std::int64_t _resumes = 0;
};
