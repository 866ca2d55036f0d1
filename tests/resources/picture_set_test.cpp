// The editor finds its preview pictures by name and decodes them on every
// scroll of the car and race lists; these tests hold the committed set to the
// names, sizes and encoding it relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kPictureDir = SW2_PICTURE_DIR;

// When jfif is false the marker is not checked at all; it does not mean the picture must lack one.
struct ExpectedPicture {
    std::string name;
    int width;
    int height;
    bool jfif;
};

// Names the case in gtest's output instead of dumping its bytes.
void PrintTo(const ExpectedPicture& picture, std::ostream* os) { *os << picture.name; }

std::string numbered(const char* prefix, int number) {
    // The longest name, RACE39.jpg, takes 10 characters and the terminating NUL, so 16 bytes hold
    // each of them. The padding matters: car 7 is CAR07.jpg, not CAR7.jpg.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02d.jpg", prefix, number);
    return buffer;
}

// Cars 00..52 except 39, which has no picture; RACEnn is race nn + 1. Every
// one is stored at the size the editor shows it in, 193 x 150.
std::vector<ExpectedPicture> expectedPictures() {
    // 52 cars and 40 races, 92 pictures in all. Both the folder test and the per-picture tests
    // take their list from here.
    std::vector<ExpectedPicture> pictures;
    for (int car = 0; car <= 52; ++car) {
        if (car != 39) {
            pictures.push_back({numbered("CAR", car), 193, 150, true});
        }
    }
    for (int race = 0; race < 40; ++race) {
        pictures.push_back({numbered("RACE", race), 193, 150, false});
    }
    return pictures;
}

struct Component {
    int id = 0;
    int horizontalSampling = 0;
    int verticalSampling = 0;
};

// One SOS header. ss and se are the first and last coefficient of the band in zigzag order, 0
// being DC; ah and al are the bit positions of successive approximation, both 0 when the scan
// carries full precision at once.
struct Scan {
    std::vector<int> componentIds;
    int ss = 0, se = 0, ah = 0, al = 0;
};

// What the marker segments of a JPEG file say about it.
struct JpegHeaders {
    std::vector<int> frameMarkers;  // every SOFn seen, as 0xC0..0xCF
    int precision = 0;
    int height = 0;
    int width = 0;
    // Appended to for each frame header, so the list describes one frame only if frameMarkers has
    // a single entry.
    std::vector<Component> components;
    std::vector<Scan> scans;
    bool jfif = false;
    bool endOfImage = false;
};

bool isFrameMarker(int m) {
    // The three gaps in the SOF range are other segments: C4 defines Huffman tables, C8 is
    // reserved and CC sets arithmetic conditioning.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the markers from SOI to EOI, stepping over each scan's entropy-coded
// data. Fails with a message on anything malformed.
std::optional<JpegHeaders> readHeaders(const std::vector<std::uint8_t>& d, std::string* error) {
    // JPEG stores numbers high byte first: 0x00 0x96 is 150. There is no bounds check here, so
    // callers first make sure that both bytes exist.
    auto u16 = [&d](std::size_t at) { return (d[at] << 8) | d[at + 1]; };
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) {
        *error = "no SOI marker";
        return std::nullopt;
    }
    JpegHeaders h;
    std::size_t pos = 2;
    // At the top of each round pos stands where a marker's 0xFF has to be. Each branch below must
    // leave it there again.
    while (pos + 1 < d.size()) {
        if (d[pos] != 0xFF) {
            *error = "expected a marker at offset " + std::to_string(pos);
            return std::nullopt;
        }
        while (pos + 1 < d.size() && d[pos + 1] == 0xFF) {
            ++pos;  // fill bytes
        }
        const int marker = d[pos + 1];
        pos += 2;
        if (marker == 0xD9) {
            h.endOfImage = true;
            return h;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // no length field
        }
        // The order counts: the first test makes the length readable for the other two. The length
        // includes its own two bytes, so a value below 2 is malformed and could never step past
        // itself.
        if (pos + 2 > d.size() || u16(pos) < 2 || pos + u16(pos) > d.size()) {
            *error = "segment runs past the end of the file";
            return std::nullopt;
        }
        const std::size_t length = u16(pos);
        const std::size_t body = pos + 2;
        // First byte after the segment, where the next marker is due: a length of 17 read at pos
        // 20 puts it at 37.
        const std::size_t end = pos + length;
        if (isFrameMarker(marker)) {
            h.frameMarkers.push_back(marker);
            // Length 2, precision 1, height 2, width 2 and component count 1 make 8 bytes, the
            // least that the fixed fields below read.
            if (length < 8) {
                *error = "short frame header";
                return std::nullopt;
            }
            h.precision = d[body];
            h.height = u16(body + 1);
            h.width = u16(body + 3);
            const int count = d[body + 5];
            // Three components need 8 + 9 = 17. Demanding the exact length also keeps the loop's
            // reads inside the segment.
            if (length != 8 + 3 * static_cast<std::size_t>(count)) {
                *error = "frame header length does not match its component count";
                return std::nullopt;
            }
            for (int i = 0; i < count; ++i) {
                // Three bytes per component: the id, the two sampling factors packed in one byte
                // (0x22 is 2 across and 2 down), and the quantisation table number, which is not
                // kept.
                const std::size_t c = body + 6 + 3 * static_cast<std::size_t>(i);
                h.components.push_back({d[c], d[c + 1] >> 4, d[c + 1] & 0x0F});
            }
        } else if (marker == 0xE0 && length >= 7 && std::equal(d.begin() + static_cast<long>(body),
                                                                 d.begin() + static_cast<long>(body + 5),
                                                                 "JFIF")) {
            // A length of 7 covers the two length bytes and the five compared, so the comparison
            // stays inside the segment.
            h.jfif = true;  // compares the terminating NUL too
        } else if (marker == 0xDA) {
            const int count = d[body];
            // Two length bytes, the count, two bytes per component and three closing bytes: 12 for
            // a scan of three components.
            if (length != 6 + 2 * static_cast<std::size_t>(count)) {
                *error = "scan header length does not match its component count";
                return std::nullopt;
            }
            Scan scan;
            for (int i = 0; i < count; ++i) {
                // Each entry is an id followed by a byte of entropy table selectors, which is
                // skipped.
                scan.componentIds.push_back(d[body + 1 + 2 * static_cast<std::size_t>(i)]);
            }
            const std::size_t tail = body + 1 + 2 * static_cast<std::size_t>(count);
            scan.ss = d[tail];
            scan.se = d[tail + 1];
            scan.ah = d[tail + 2] >> 4;
            scan.al = d[tail + 2] & 0x0F;
            h.scans.push_back(scan);
            // Entropy-coded data ends at the first marker that is neither a
            // stuffed 0xFF00 nor a restart marker.
            pos = end;
            // The search also stops at 0xFF 0xFF, leaving the fill bytes to the outer loop.
            // Without a closing marker it runs to the last byte, which ends the outer loop as
            // well.
            while (pos + 1 < d.size() &&
                   !(d[pos] == 0xFF && d[pos + 1] != 0x00 && !(d[pos + 1] >= 0xD0 && d[pos + 1] <= 0xD7))) {
                ++pos;
            }
            // Falling through to the assignment below would set pos back to the start of the
            // entropy-coded data, and its first byte would be taken for a marker.
            continue;
        }
        pos = end;
    }
    *error = "no EOI marker";
    return std::nullopt;
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    // A file that cannot be opened gives an empty vector, not an error; the caller has to test for
    // that.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureSet, HoldsExactlyTheExpectedJpegFiles) {
    // Fatal, because the directory iterator throws when the folder is missing.
    ASSERT_TRUE(fs::is_directory(kPictureDir)) << kPictureDir;
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(kPictureDir)) {
        std::string extension = entry.path().extension().string();
        // Only the extension is lowered for the filter. The name is kept as it is, so CAR01.JPG is
        // found and then fails the comparison.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".jpg" || extension == ".jpeg") {
            found.push_back(entry.path().filename().string());
        }
    }
    std::vector<std::string> expected;
    for (const ExpectedPicture& p : expectedPictures()) {
        expected.push_back(p.name);
    }
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

class PictureFile : public testing::TestWithParam<ExpectedPicture> {};

TEST_P(PictureFile, IsAProgressive420JpegWithTheLeanScanScript) {
    const ExpectedPicture& expected = GetParam();
    const std::vector<std::uint8_t> bytes = readFile(kPictureDir / expected.name);
    ASSERT_FALSE(bytes.empty()) << "missing or empty";
    std::string error;
    const std::optional<JpegHeaders> h = readHeaders(bytes, &error);
    ASSERT_TRUE(h.has_value()) << error;

    // A single frame also means that the components checked below all belong to it.
    EXPECT_EQ(h->frameMarkers, std::vector<int>{0xC2}) << "want a single SOF2 (progressive) frame";
    EXPECT_EQ(h->width, expected.width);
    EXPECT_EQ(h->height, expected.height);
    EXPECT_EQ(h->precision, 8);
    if (expected.jfif) {
        EXPECT_TRUE(h->jfif);
    }

    // Fatal, since the lines below index three components. Sampling of 2x2 for the first and 1x1
    // for the others is 4:2:0: one chroma sample for four luma samples.
    ASSERT_EQ(h->components.size(), 3u);
    EXPECT_EQ(h->components[0].horizontalSampling, 2);
    EXPECT_EQ(h->components[0].verticalSampling, 2);
    for (std::size_t c = 1; c < 3; ++c) {
        EXPECT_EQ(h->components[c].horizontalSampling, 1) << "component " << c;
        EXPECT_EQ(h->components[c].verticalSampling, 1) << "component " << c;
    }

    // Progressive decoding costs per scan: one DC scan for all components,
    // then one full AC band per component, nothing refined.
    ASSERT_EQ(h->scans.size(), 4u);
    // Scans refer to components by the ids that the frame declares, so these are taken from the
    // file and not assumed to be 1, 2 and 3.
    const std::vector<int> ids = {h->components[0].id, h->components[1].id, h->components[2].id};
    EXPECT_EQ(h->scans[0].componentIds, ids);
    EXPECT_EQ(h->scans[0].ss, 0);
    EXPECT_EQ(h->scans[0].se, 0);
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(h->scans[s].ah, 0) << "scan " << s;
        EXPECT_EQ(h->scans[s].al, 0) << "scan " << s;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        // Scan 0 is the DC scan, so component c has scan c + 1; the AC scans must come in
        // component order. Coefficients 1 to 63 are everything but DC.
        const Scan& scan = h->scans[c + 1];
        EXPECT_EQ(scan.componentIds, std::vector<int>{ids[c]}) << "scan " << c + 1;
        EXPECT_EQ(scan.ss, 1) << "scan " << c + 1;
        EXPECT_EQ(scan.se, 63) << "scan " << c + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, PictureFile, testing::ValuesIn(expectedPictures()),
                         [](const testing::TestParamInfo<ExpectedPicture>& info) {
                             // gtest allows no dot in a test name, so the four characters of
                             // ".jpg" are cut off: CAR07.jpg runs as CAR07.
                             return info.param.name.substr(0, info.param.name.size() - 4);
                         });

}  // namespace
