// Which way a fade goes: FadeOut uncovers the view, FadeIn covers it.
#pragma once

enum class FadingMode { FadeOut = 0, FadeIn = 1 };
