// The example device texts, each checked field by field against a record
// image written out by hand, over a zero fill and over the pattern.
#include <gtest/gtest.h>

#include <string>

#include "sysinfo/support.hpp"

namespace {

using namespace sysinfo_test;

// Reads the example as raw bytes, so its line ends reach the parser as they stand in the file. The
// tests check the returned text before parsing it, so an empty example or one with the wrong line
// ends stops the test there.
std::string Example(const char* name) {
    return ReadFileBytes(std::string(SYSINFO_EXAMPLES_DIR) + "/" + name);
}

TEST(ExampleTexts, FourChannelVideoServer) {
    const std::string text = Example("video-server.txt");
    ASSERT_FALSE(text.empty());
    ExpectParse(text, [](SysInfoRecord& r) {
        SetModel(r, "KM5475-VS04");  // special prefix KM5075-4G rewritten
        SetHostName(r, "yard-server");
        SetLocation(r, 0, "Gate");
        SetLocation(r, 1, "Loading bay");
        SetLocation(r, 2, "Warehouse");
        SetLocation(r, 3, "Yard");
        r.PTZEnabled[0] = 1;
        // The zeros are set as firmly as the ones: over the pattern fill, a channel that was never
        // written would still hold pattern bytes and not 0.
        r.PTZEnabled[1] = 0;
        r.PTZEnabled[2] = 0;
        r.PTZEnabled[3] = 1;
        SetPreset(r, 0, 0, "Gate closed");
        SetPreset(r, 0, 1, "Gate open");
        // Only channels 0 and 3 are given presets. The preset slots of channels 1 and 2 must come
        // out as the fill left them.
        SetPreset(r, 3, 0, "Yard overview");
        // Two numbers share one integer, the first shifted up by 16 bits: (2 << 16) + 3 is 131072
        // + 3 = 131075.
        r.CapVersion = (2 << 16) + 3;
        r.Event = 1;
        r.RTSPPort = 8554;
        SetAccessName(r, "media/stream");
        r.CameraNumber = 4;
        r.UartNumber = 2;
        r.DINumber = 4;
        r.DONumber = 2;
        r.VideoCodec = NIMBREL_VIDEO_JPEG;
        r.MotionDetectionMethod = 1;
        r.StreamingProtocol = NIMBREL_PROTOCOL_SG_JPEG_HTTP | NIMBREL_PROTOCOL_MP_MJPEG_HTTP;
    });
}

TEST(ExampleTexts, OneChannelCameraWithCrLf) {
    const std::string text = Example("camera.txt");
    // Without this check the test would still run on a file saved with LF ends, but would no
    // longer cover CR LF.
    ASSERT_NE(text.find("\r\n"), std::string::npos)
        << "camera.txt is meant to end lines with CR LF";
    ExpectParse(text, [](SysInfoRecord& r) {
        SetModel(r, "QB2169-NV01");
        SetHostName(r, "lobby-cam");
        SetLocation(r, 0, "Main lobby, north wall");
        r.CapVersion = (1 << 16) + 2;
        r.Event = 3;
        r.RTSPPort = 554;
        SetAccessName(r, "live.sdp");
        r.PTZEnabled[0] = 0;
        r.CameraNumber = 1;
        r.UartNumber = 0;
        r.DINumber = 0;
        r.DONumber = 0;
        r.VideoCodec = NIMBREL_VIDEO_MP4V;
        r.AudioCodec = NIMBREL_AUDIO_AAC4 | NIMBREL_AUDIO_GAMR;
        r.MotionDetectionMethod = 2;
        r.StreamingProtocol = NIMBREL_PROTOCOL_RTSP_RTP_UDP | NIMBREL_PROTOCOL_RTSP_RTP_TCP |
                              NIMBREL_PROTOCOL_RTSP_RTP_HTTP | NIMBREL_PROTOCOL_RTSP_RTP_MCAST;
    });
}

TEST(ExampleTexts, OneChannelSpeedDomeWithTenPresets) {
    const std::string text = Example("speed-dome.txt");
    ASSERT_FALSE(text.empty());
    ExpectParse(text, [](SysInfoRecord& r) {
        SetModel(r, "RW8166-SD01");
        SetHostName(r, "deck-dome");
        SetLocation(r, 0, "Parking deck, level 2");
        r.PTZEnabled[0] = 1;
        // The place in this array is the slot number: "Home" is expected in slot 0 and "Roof
        // access" in slot 9, so the order must follow the numbers in the text.
        const char* presets[] = {"Home",      "Entrance ramp",  "Exit ramp", "Pay station",
                                 "Stairwell", "Elevator lobby", "Row A",     "Row B",
                                 "Row C",     "Roof access"};
        // A preset is named by one decimal digit, so 0 to 9 are all the slots that a key can reach
        // on a channel.
        for (int p = 0; p < 10; ++p) {
            SetPreset(r, 0, p, presets[p]);
        }
        // The second number has two digits here and is added as a whole number: 65536 + 10 =
        // 65546.
        r.CapVersion = (1 << 16) + 10;
        r.Event = 7;
        r.RTSPPort = 554;
        SetAccessName(r, "live.sdp");
        r.CameraNumber = 1;
        r.UartNumber = 0;
        r.DINumber = 1;
        r.DONumber = 1;
        r.VideoCodec = NIMBREL_VIDEO_H263;
        r.AudioCodec = NIMBREL_AUDIO_G722;
        r.MotionDetectionMethod = 1;
        r.StreamingProtocol = NIMBREL_PROTOCOL_8072_V_HTTP | NIMBREL_PROTOCOL_8072_AV_TCP |
                              NIMBREL_PROTOCOL_8072_AV_UDP;
    });
}

}  // namespace
