#pragma once
// The phone layer's state in the --dump-tree document, under "device", so a replay can check
// the layer:
//
//   "device": {"profile": "android-hdpi",        the simulated phone, "desktop" without one
//              "isForAndroid": true,             the flag as detected (no new detection)
//              "devicetype": "",                 "iPhone", "iPad" or ""
//              "adPlatform": "TYPE_ADMOB",       the banner last started, "" before one
//              "banner": {"shown": true,         a banner extension's state, null while no
//                         "rect": [x, y, w, h]}, banner was given a rectangle (a desktop's never is)
//              "overlay": false,                 the tap-to-close overlay shows
//              "gamePaused": false,              the application is in the background
//              "volume": 1.0,                    the mixer's global volume
//              "status": "",                     the status line's text
//              "signedIn": false,                a Game Center player is signed in
//              "scores": [["lb", 7]],            scores Game Center took: leaderboard, score
//              "notifications": null,            the schedule, once the service was set up:
//                                                [{"id", "title", "body", "repeatEvery"}]
//              "alert": null,                    the last alert: {"title", "open", "button"}
//              "cameraRoll": [],                 pictures this run added ("IMG_0001.png")
//              "opened": []}                     store pages opened this run, in order
//
// Rectangles are in screen pixels; repeatEvery in seconds.
#include <nlohmann/json.hpp>

namespace PhoneStateDump {
/// The "device" object of the current runtime's phone layer.
nlohmann::ordered_json deviceState();
}  // namespace PhoneStateDump
