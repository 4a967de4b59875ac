#pragma once
// The download interval's two lists: hours "0" to "24" and minutes "00", "15", "30", "45",
// kept between 15 minutes and 24 hours. Run it on every selection change of either list (by the
// user, by loading or by another rule), naming the list that changed; each rule sets a value
// only when it differs, so the rules settle instead of recursing.
//   hours "24": minutes "00" and the minutes list disabled;
//   other hours: the minutes list enabled, and hours "0" with minutes "00" gives minutes "45";
//   minutes "00" at hours "0": hours "24";
//   other minutes at hours "24": minutes "00".
class QComboBox;

enum class IntervalList { Hours, Minutes };

void settle_interval_lists(QComboBox* hours, QComboBox* minutes, IntervalList changed);
