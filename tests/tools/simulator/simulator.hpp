// SPDX-License-Identifier: MIT
// The device simulator (device_simulator.py) as the tests use it: started
// on 127.0.0.1 with a folder of device texts, stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tool_test {

struct SimulatorOptions {
    std::string root;      // the folder of device texts
    std::string password;  // of the user "admin" behind /basic/ and /digest/
    int delayMs = 0;       // before every response
    int ports = 1;         // plain HTTP ports
    bool tls = false;      // an HTTPS port with a localhost certificate
};

class Simulator {
public:
    explicit Simulator(const SimulatorOptions& options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // "http://127.0.0.1:PORT" of the first (or the i-th) plain port.
    std::string Http(std::size_t i = 0) const;
    // "https://localhost:PORT".
    std::string Https() const;
    int HttpsPort() const { return httpsPort_; }
    // A port on 127.0.0.1 that refuses connections.
    int RefusedPort() const { return refusedPort_; }
    // The PEM file of the authority that signed the HTTPS certificate.
    const std::string& AuthorityFile() const { return authority_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;  // the simulator's standard input: it ends when this closes
    std::vector<int> httpPorts_;
    int httpsPort_ = 0;
    int refusedPort_ = 0;
    std::string authority_;
    std::string tlsDir_;
};

// A scratch folder of device texts for the simulator (and for surveys of
// files): the examples (camera.txt, speed-dome.txt, video-server.txt) and
//   findings.txt  the camera with an unknown key, a dropped token and its
//                 HostName line replaced by a later one;
//   formula.txt   a Model and a HostName that a spreadsheet would take for
//                 formulas, with a comma and quotes;
//   page.txt      no device text at all.
// Removed with the object.
class DeviceFolder {
public:
    DeviceFolder();
    ~DeviceFolder();
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Whether the tests can start the simulator (python3, and openssl for TLS).
bool SimulatorAvailable(bool tls);

}  // namespace tool_test
