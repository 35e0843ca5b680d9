// services: the local remote-services server for play and manual testing.
//   services [--data DIR] [--port N] [--port-file FILE] [--collect FILE]
// Prints "services: listening on http://127.0.0.1:PORT" once it serves; runs until interrupted.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ServicesServer.h"

namespace {
// A signal handler may portably write only this kind of variable, and volatile makes the loop in
// main read it afresh each time round.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::string data = std::string(BC_SOURCE_DIR) + "/tools/services/data";
  std::string portFile, collect;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i past the value, so the loop does not take it for an option: at "--port 8080" i moves
    // from the option to 8080, and the loop then goes on to what follows.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "services: missing value for %s\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--data") {
      data = next();
    } else if (a == "--port") {
      port = std::atoi(next().c_str());
    } else if (a == "--port-file") {
      portFile = next();
    } else if (a == "--collect") {
      collect = next();
    } else {
      std::fprintf(stderr, "usage: services [--data DIR] [--port N] [--port-file FILE] [--collect FILE]\n");
      return 2;
    }
  }
  ServicesServer server(data, collect);
  if (server.Start("127.0.0.1", port) < 0) {
    std::fprintf(stderr, "services: cannot bind 127.0.0.1:%d\n", port);
    return 1;
  }
  // Written after Start, when Port() holds the port really bound, even if 0 was asked for.
  if (!portFile.empty()) std::ofstream(portFile) << server.Port() << "\n";
  std::printf("services: listening on %s\n", server.BaseUrl().c_str());
  // Output to a pipe or file is buffered, so without this a waiting script might not see the line
  // while the process sleeps.
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!gStop) pause();
  server.Stop();
  return 0;
}
