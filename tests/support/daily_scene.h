/*
 * Builds the JSON text of a small scene for testing the daily reward without the full game.
 * dailyScene() joins eight bars from dailyBar() into the panel, and the Daily object's components
 * point at the panels, texts and buttons by absolute path, so a renamed object needs its
 * references changed too. The buttons lead back to DailyRewardCtrl through their onClick entries.
 * Both panels start inactive.
 */
#pragma once
// The daily reward's panels as a scene of their own: eight bars (day names "Day 1" ..
// "Day 8", grey until reached, gold once reached), the status line, the reward and
// close buttons, the reward panel with its two icons.
#include <string>

namespace fh::testing {

// `day` counts from 0 to 7 and is not checked before it indexes the rewards. The object name keeps
// that number while the label adds one: day 0 gives "Day0" labelled "Day 1" with 3, and day 7
// gives "Day7" labelled "Day 8" with 100.
inline std::string dailyBar(int day) {
    const int rewards[] = {3, 6, 9, 12, 15, 18, 21, 100};
    return R"({"name": "Day)" + std::to_string(day) + R"(", "components": [{"type": "Image", "color": "#808080"},
      {"type": "DailybarInfo", "daystr": "Day )" + std::to_string(day + 1) + R"(", "itemType": 1,
       "rewardcount": )" + std::to_string(rewards[day]) + R"(, "RewardColor": "#ffcc00",
       "dayText": "./Name", "rewardcountText": "./Count"}],
     "children": [{"name": "Name", "components": [{"type": "Text"}]},
                  {"name": "Count", "components": [{"type": "Text"}]}]})";
}

inline std::string dailyScene() {
    std::string bars;
    // The comma goes before every bar but the first, since JSON allows none after the last.
    for (int day = 0; day < 8; ++day) bars += (day ? "," : "") + dailyBar(day);
    return R"({"objects": [
  {"name": "Daily", "components": [
     {"type": "DailyRewardCtrl", "parentbar": "/Canvas/DailyPanel/Bars",
      "barList": [null, null, null, null, null, null, null, null],
      "CloseBtn": "/Canvas/DailyPanel/Close", "RewardBtn": "/Canvas/DailyPanel/Get",
      "DailyMainPanel": "/Canvas/DailyPanel", "RewardPanel": "/Canvas/RewardPanel",
      "RewardText": "/Canvas/RewardPanel/Amount",
      "RewardIcon": ["/Canvas/RewardPanel/Blue", "/Canvas/RewardPanel/Dia"],
      "GetrewardText": "/Canvas/DailyPanel/Get/Label"},
     {"type": "PHPTimeLoad", "timerText": "/Canvas/DailyPanel/Status"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "DailyPanel", "active": false, "children": [
      {"name": "Bars", "children": [)" + bars + R"(]},
      {"name": "Status", "components": [{"type": "Text", "text": "..."}]},
      {"name": "Get", "components": [{"type": "Button", "onClick": [{"target": "/Daily", "call": "DailyRewardCtrl.RewardBtn_On"}]}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
      {"name": "Close", "components": [{"type": "Button", "onClick": [{"target": "/Daily", "call": "DailyRewardCtrl.CloseBtn_Close"}]}]}]},
    {"name": "RewardPanel", "active": false, "children": [
      {"name": "Amount", "components": [{"type": "Text"}]},
      {"name": "Blue"}, {"name": "Dia"},
      {"name": "OK", "components": [{"type": "Button", "onClick": [{"target": "/Daily", "call": "DailyRewardCtrl.RewardPanelBtn_OK"}]}]}]}]}
]})";
}

}  // namespace fh::testing
