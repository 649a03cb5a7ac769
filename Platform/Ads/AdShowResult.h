#pragma once

namespace Platform::Ads {

// How a shown video ended, as the primary network reports it once per show.
enum class AdShowResult { Failed, Skipped, Finished };

} // namespace Platform::Ads
