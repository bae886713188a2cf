// Who makes the tools, as the banner tells it.
#pragma once

namespace maker {

inline constexpr const char kNotice[] = "(c) 2026 the varpoke developers";
inline constexpr const char kWebAddress[] = "https://varpoke.example.org";

}  // namespace maker
