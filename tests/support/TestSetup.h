// Process-wide set-up shared by every test program.
#pragma once

namespace bctest {
void GlobalSetup();
}
