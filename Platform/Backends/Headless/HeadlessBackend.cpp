#include "Platform/Backends/Headless/HeadlessBackend.h"

namespace Platform {

void HeadlessBackend::PollEvents(std::vector<PlatformEvent>& events) {
    events.insert(events.end(), _queued.begin(), _queued.end());
    _queued.clear();
}

} // namespace Platform
