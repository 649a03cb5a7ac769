#pragma once

namespace Platform::Ads {

// Which ad networks a host lends its scene: the local ones of the desktop (their own full-screen
// "videos"), or scripted ones that tests and scripted runs drive.
enum class AdsMode { Local, Scripted };

} // namespace Platform::Ads
