// SPDX-License-Identifier: MIT
#include "simulator.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "../tool_runner.hpp"

namespace tool_test {

namespace {

std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(file);
}

}  // namespace

DeviceFolder::DeviceFolder() {
    char pattern[] = NIMBREL_SCRATCH_DIR "/devices-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    for (const char* name : {"camera", "speed-dome", "video-server"}) {
        WriteBytes(File(std::string(name) + ".txt"), ReadFile(ExamplePath(name)));
    }
    WriteBytes(File("findings.txt"), ReadFile(ExamplePath("camera")) +
                                         "Bogus=1\nVideoCodec=MP4V,NOPE\nHostName=lobby-cam-2\n");
    WriteBytes(File("formula.txt"), "Model==1+2,\"x\"\nHostName=@cam\n");
    WriteBytes(File("page.txt"), "<html><body>It works!</body></html>\n");
}

DeviceFolder::~DeviceFolder() {
    const std::string command = "rm -rf '" + path_ + "'";
    (void)!system(command.c_str());
}

bool SimulatorAvailable(bool tls) {
    return access(NIMBREL_SIMULATOR_PYTHON, X_OK) == 0 &&
           (!tls || std::string(NIMBREL_OPENSSL).size() > 0);
}

Simulator::Simulator(const SimulatorOptions& options) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> args{NIMBREL_SIMULATOR_PYTHON,
                                  NIMBREL_SIMULATOR_SCRIPT,
                                  "--root",
                                  options.root,
                                  "--delay-ms",
                                  std::to_string(options.delayMs),
                                  "--ports",
                                  std::to_string(options.ports)};
    if (options.tls) {
        char pattern[] = NIMBREL_SCRATCH_DIR "/tls-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        tlsDir_ = pattern;
        args.push_back("--tls");
        args.push_back(tlsDir_);
    }
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // The password reaches the simulator by its environment, so no
        // command line of a test's process holds it.
        setenv("SIMULATOR_PASSWORD", options.password.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    const std::string line = ReadLine(out[0]);
    close(out[0]);
    if (line.empty()) {
        throw std::runtime_error("the device simulator did not start");
    }
    const nlohmann::json ports = nlohmann::json::parse(line);
    for (const auto& port : ports["http"]) {
        httpPorts_.push_back(port.get<int>());
    }
    refusedPort_ = ports["refused"].get<int>();
    if (ports.contains("https")) {
        httpsPort_ = ports["https"].get<int>();
        authority_ = ports["ca"].get<std::string>();
    }
}

Simulator::~Simulator() {
    if (input_ >= 0) {
        close(input_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!tlsDir_.empty()) {
        const std::string command = "rm -rf '" + tlsDir_ + "'";
        (void)!system(command.c_str());
    }
}

std::string Simulator::Http(std::size_t i) const {
    return "http://127.0.0.1:" + std::to_string(httpPorts_.at(i));
}

std::string Simulator::Https() const {
    return "https://localhost:" + std::to_string(httpsPort_);
}

}  // namespace tool_test
