// The stand-alone memory image for each firmware, the programming run against the
// simulated interface, and the sums and texts the copy dialog shows.
#include "ftditestsupport.h"
#include "support/testreporter.h"

#include "common/language.h"

#include "interfaces/classinterfaceusbsa.h"
#include "interfaces/saimage.h"
#include "show/classcontrols.h"
#include "show/classprogramscene.h"
#include "show/classsainterface.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Header = std::array<std::uint8_t, SA_HEADER_SIZE>;

// A value of scene `scene` of program `prog` at window offset i: distinct per scene.
std::uint8_t cell(int prog, int scene, int i) { return static_cast<std::uint8_t>(prog * 64 + scene * 16 + i + 1); }

class SAImageTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PConfigLanguage(); // the errors are read by their words
    }

    // A program whose scenes are value scenes ('v') or transitions ('t'); value scene j
    // holds cell(prog, j, i) at channel start + i for i < 32, and 99 just outside.
    TTamorinProgram* program(const QString& name, int prog, const std::string& kinds, int start = 10)
    {
        // The counter v numbers value scenes only, so the j-th value scene gets cell(prog, j, i)
        // however many transitions come between.
        TTamorinProgram* p = programs.Add(name);
        int v = 0;
        for (const char kind : kinds) {
            auto s = std::make_unique<TTamorinScene>();
            if (kind == 't') {
                // A transition is 200 on every channel; the image tests show none of it stored.
                s->SceneType = stTransition;
                s->Channel.fill(200);
            } else {
                // Channels that TDMXArray::IsChannel rejects are skipped, so with start 4090 only
                // offsets 0 to 6 (channels 4090 to 4096) get a value.
                for (int i = 0; i < 32; ++i)
                    if (TDMXArray::IsChannel(start + i))
                        s->Channel.Edit()[start + i] = cell(prog, v, i);
                // 99 on the channel just before and just after the 32-channel window shows that
                // the image stores only the window.
                for (const int outside : {start - 1, start + 32})
                    if (TDMXArray::IsChannel(outside))
                        s->Channel.Edit()[outside] = 99;
                ++v;
            }
            p->AddScene(std::move(s));
        }
        return p;
    }
    // Appends count value scenes holding nothing.
    TTamorinProgram* plain(const QString& name, int count)
    {
        TTamorinProgram* p = programs.Add(name);
        for (int i = 0; i < count; ++i)
            p->AddScene(std::make_unique<TTamorinScene>());
        return p;
    }
    void slot(int k, const QString& name, int speed, int loops = 1, int transition = 0)
    {
        // A slot ties a program name to its speed, loop count and transition, each array indexed
        // from 1.
        sa.Programs[k] = name;
        sa.SceneTime[k] = static_cast<std::uint8_t>(speed);
        sa.Loops[k] = static_cast<std::uint8_t>(loops);
        sa.Transition[k] = static_cast<std::uint8_t>(transition);
    }
    TSAImage build(int start, int n, const TMacro* macro = nullptr)
    {
        TSAImage image;
        QString error;
        // A refusal fails the test with the builder's error text; the image is returned either
        // way.
        EXPECT_TRUE(BuildSAImage(sa, programs, start, n, macro, image, error)) << error.toStdString();
        return image;
    }
    // The example show: two programs of 3 and 2 value scenes at speeds 7 and 9.
    void exampleShow()
    {
        program("A", 1, "vvv");
        program("B", 2, "vv");
        // Slot 1 plays A at speed 7 with 3 loops and transition 12; slot 2 plays B at speed 9 with
        // 4 loops and no transition.
        slot(1, "A", 7, 3, 12);
        slot(2, "B", 9, 4, 0);
        sa.StartSpeed = 40;
        sa.StartMode = 2;
        sa.StartProgram = 99;
    }
    // The five scenes of the example show, 32 bytes each, as the data area holds them.
    static std::vector<std::uint8_t> exampleScenes()
    {
        std::vector<std::uint8_t> d;
        // Program A's three scenes, then B's two: 5 × 32 = 160 bytes.
        for (const auto& [prog, scene] : std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}})
            for (int i = 0; i < 32; ++i)
                d.push_back(cell(prog, scene, i));
        return d;
    }
    // The example's header by hand; firmware 2 shifts the starts by 512.
    static Header exampleHeader(int fw)
    {
        Header h{};
        h[1] = 0;                        // 32 channels per scene
        h[2] = 3, h[3] = 2;              // scene counts
        const int shift = fw == 2 ? 2 : 0; // 512 = 0x000200
        h[63] = 0, h[64] = shift, h[65] = 0;
        // B's start 96 is A's 3 scenes × 32 bytes; on firmware 2 both starts move up by 512,
        // making the middle byte 2.
        h[66] = 0, h[67] = shift, h[68] = 96;
        h[246] = 7, h[247] = 9;
        // Firmware 0's header ends with the speeds; the transitions, loops and start settings
        // below exist only from firmware 1 on.
        if (fw >= 1) {
            h[389] = 12; // transition of slot 1
            // All 60 slots' loop bytes default to 1, and slots 1 and 2 then get 3 and 4.
            for (int i = 1; i <= 60; ++i)
                h[448 + i] = 1;
            h[449] = 3, h[450] = 4;
            h[509] = 40, h[510] = 2, h[511] = 99;
        }
        return h;
    }

    TPrograms programs{nullptr, nullptr};
    TSAinterface sa;
};

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& v, int from, int n)
{
    // The caller keeps from + n within v.
    return {v.begin() + from, v.begin() + from + n};
}

bool allZero(const std::vector<std::uint8_t>& v, int from)
{
    return std::all_of(v.begin() + from, v.end(), [](std::uint8_t b) { return b == 0; });
}

std::vector<int> numbers(const std::vector<TSAPage>& pages)
{
    std::vector<int> out;
    for (const auto& p : pages)
        out.push_back(p.Number);
    return out;
}

} // namespace

TEST_F(SAImageTest, FirmwaresOneAndZeroKeepTheHeaderApart)
{
    exampleShow();
    for (const int fw : {1, 0}) {
        sa.Version = static_cast<std::uint8_t>(fw);
        // Window start 10, 32 channels per scene.
        const TSAImage image = build(10, 32);
        EXPECT_EQ(image.Header, exampleHeader(fw)) << fw;
        EXPECT_EQ(slice(image.Data, 0, 160), exampleScenes()) << fw;
        // Everything past the 160 scene bytes is zero.
        EXPECT_TRUE(allZero(image.Data, 160)) << fw;
        // 160 bytes fill two pages of 128 bytes, the page size that also cuts the 512-byte header
        // into four.
        EXPECT_EQ(image.PageCount, 2) << fw;
        const auto pages = SAPages(image);
        // Four header pages, an entry for page 0 with empty text, then data pages 0 and 1.
        EXPECT_EQ(numbers(pages), std::vector<int>({0x0F00, 0x0F01, 0x0F02, 0x0F03, 0, 0, 1})) << fw;
        QStringList texts;
        for (const auto& p : pages)
            texts << p.Text;
        EXPECT_EQ(texts, QStringList({"1 / 4 - Header", "2 / 4 - Header", "3 / 4 - Header", "4 / 4 - Header", "",
                                      "0 / 2 - Data", "1 / 2 - Data"}));
    }
}

TEST_F(SAImageTest, FirmwareTwoCarriesTheHeaderInsideTheData)
{
    exampleShow();
    sa.Version = 2;
    const TSAImage image = build(10, 32);
    const Header h = exampleHeader(2);
    EXPECT_EQ(image.Header, h);
    // On firmware 2 the data area begins with a copy of the header, and the scenes follow at 512.
    EXPECT_EQ(slice(image.Data, 0, 512), std::vector<std::uint8_t>(h.begin(), h.end()));
    EXPECT_EQ(slice(image.Data, 512, 160), exampleScenes());
    EXPECT_TRUE(allZero(image.Data, 672));
    // 512 + 160 = 672 bytes is 5.25 pages, so 6.
    EXPECT_EQ(image.PageCount, 6);
    const auto pages = SAPages(image);
    // No separate header pages: after the empty-text entry for page 0 come data pages 0 to 5, with
    // the header inside them.
    EXPECT_EQ(numbers(pages), std::vector<int>({0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(pages.back().Text, "5 / 6 - Data");
    // The leading entry points at the start of Data, where the header copy sits.
    EXPECT_EQ(pages[0].Bytes, image.Data.data());
}

TEST_F(SAImageTest, ChannelsPerSceneCodeAndWindow)
{
    // Channels past the window or past 4096 are not stored.
    const struct {
        int n, code, start;
    } cases[] = {{32, 0, 10}, {64, 1, 10}, {128, 2, 10}, {256, 3, 4000}, {512, 4, 4090}};
    program("A", 1, "v", 4090);
    for (const auto& c : cases) {
        slot(1, "A", 5);
        sa.Version = 1;
        const TSAImage image = build(c.start, c.n);
        EXPECT_EQ(image.Header[1], c.code) << c.n;
        EXPECT_EQ(image.DataBytes, c.n) << c.n;
        // From 4090 only 7 channels exist, so bytes 0 to 6 hold the cells and the remaining bytes
        // stay zero.
        if (c.start == 4090) {
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(image.Data[i], cell(1, 0, i)) << i;
            EXPECT_TRUE(allZero(image.Data, 7));
        }
    }
    TSAImage image;
    QString error;
    // 100 is none of the five widths, so the build is refused.
    EXPECT_FALSE(BuildSAImage(sa, programs, 1, 100, nullptr, image, error));
}

TEST_F(SAImageTest, TransitionScenesTakeNoRoom)
{
    // A holds two value scenes among three transitions, and Empty holds only transitions and so
    // stores nothing.
    program("A", 1, "tvtvt");
    program("B", 2, "v");
    program("Empty", 3, "tt");
    program("C", 3, "v");
    slot(1, "A", 1);
    slot(2, "B", 2);
    slot(3, "Empty", 3);
    slot(4, "C", 4);
    sa.Version = 1;
    const TSAImage image = build(10, 32);
    // The count is what the interface steps through: the stored scenes.
    EXPECT_EQ(image.Header[2], 2);
    EXPECT_EQ(image.Header[3], 1);
    EXPECT_EQ(image.Header[4], 0);
    EXPECT_EQ(image.Header[5], 1);
    const std::vector<std::uint8_t> starts(image.Header.begin() + 63, image.Header.begin() + 75);
    // Three bytes per start: A at 0, B at 64 after A's two scenes, then Empty and C both at 96,
    // since Empty takes no room.
    EXPECT_EQ(starts, std::vector<std::uint8_t>({0, 0, 0, 0, 0, 64, 0, 0, 96, 0, 0, 96}));
    EXPECT_EQ(slice(image.Data, 0, 32)[0], cell(1, 0, 0));
    EXPECT_EQ(slice(image.Data, 32, 32)[31], cell(1, 1, 31));
    EXPECT_EQ(slice(image.Data, 64, 32)[0], cell(2, 0, 0));
    // Four stored scenes × 32 = 128 bytes, one page.
    EXPECT_EQ(image.DataBytes, 128);
    EXPECT_EQ(image.PageCount, 1);
}

TEST_F(SAImageTest, MissingProgramsAreSkippedAndTakeNoNumber)
{
    program("A", 1, "v");
    program("B", 2, "vv");
    // Slot 2 names no existing program, and slot 4 is left empty.
    slot(1, "A", 11, 2, 5);
    slot(2, "Gone", 22, 3, 6);
    slot(3, "B", 33, 4, 7);
    slot(5, "After a free slot", 44);
    sa.Version = 1;
    const TSAImage image = build(10, 32);
    // Program numbers go only to programs found: A is 1 and B is 2, while the program in slot 5,
    // behind the empty slot 4, gets no count.
    EXPECT_EQ(image.Header[2], 1);
    EXPECT_EQ(image.Header[3], 2);
    EXPECT_EQ(image.Header[4], 0);
    // B starts at 32, after A's single scene.
    EXPECT_EQ(image.Header[68], 32);
    EXPECT_EQ(image.Header[246], 11);
    EXPECT_EQ(image.Header[247], 33); // program 2 is slot 3's
    EXPECT_EQ(image.Header[248], 0);
    // Loops and transitions stay by slot.
    EXPECT_EQ(image.Header[449], 2);
    EXPECT_EQ(image.Header[450], 3);
    EXPECT_EQ(image.Header[451], 4);
    // Byte 391 is 388 + 3, slot 3's transition.
    EXPECT_EQ(image.Header[391], 7);
    // A's one scene and B's two: 3 × 32 = 96 bytes.
    EXPECT_EQ(image.DataBytes, 96);
}

TEST_F(SAImageTest, LargeStartsAndAFullDataArea)
{
    // 255 scenes of 512 bytes, then one more: the data area to its last byte.
    plain("Big", 255);
    program("Last", 2, "v", 1);
    slot(1, "Big", 5);
    slot(2, "Last", 5);
    sa.Version = 1;
    // 255 × 512 = 130560 bytes for Big plus 512 for Last make 131072, the whole of SA_DATA_SIZE in
    // 1024 pages.
    const TSAImage image = build(1, 512);
    EXPECT_EQ(image.Header[66], 1); // 130560 = 0x01FE00
    EXPECT_EQ(image.Header[67], 0xFE);
    EXPECT_EQ(image.Header[68], 0);
    EXPECT_EQ(image.DataBytes, SA_DATA_SIZE);
    EXPECT_EQ(image.PageCount, 1024);
    // Last's first scene sits right after Big's 130560 bytes.
    EXPECT_EQ(image.Data[130560], cell(2, 0, 0));
    const auto pages = SAPages(image);
    EXPECT_EQ(pages.back().Number, 1023);
    // The last page ends exactly at the end of the data area.
    EXPECT_EQ(pages.back().Bytes + SA_PAGE_SIZE, image.Data.data() + SA_DATA_SIZE);

    // On firmware 2 the same scenes leave no room for the header: refused.
    sa.Version = 2;
    TSAImage refused;
    QString error;
    // The 512 header bytes on top of the full 131072 do not fit.
    EXPECT_FALSE(BuildSAImage(sa, programs, 1, 512, nullptr, refused, error));
    EXPECT_FALSE(error.isEmpty());

    // 136 scenes on firmware 2 put the second program at 69632 + 512 = 0x011200.
    programs.Clear();
    plain("Big", 136);
    program("Last", 2, "v", 1);
    const TSAImage shifted = build(1, 512);
    EXPECT_EQ(shifted.Header[66], 1);
    EXPECT_EQ(shifted.Header[67], 0x12);
    EXPECT_EQ(shifted.Header[68], 0);
    EXPECT_EQ(shifted.Data[512 + 69632], cell(2, 0, 0));
    // 512 header bytes + 136 × 512 + 512 = 137 × 512 + 512 bytes, i.e. 137 × 4 + 4 pages of 128.
    EXPECT_EQ(shifted.PageCount, 137 * 4 + 4);
}

TEST_F(SAImageTest, MoreThan255ScenesAreRefused)
{
    // 256 scenes are refused with the program named in the error; 255 build, and the count byte
    // holds 255.
    plain("Long", 256);
    slot(1, "Long", 5);
    TSAImage image;
    QString error;
    EXPECT_FALSE(BuildSAImage(sa, programs, 1, 32, nullptr, image, error));
    EXPECT_TRUE(error.contains("Long")) << error.toStdString();
    programs.Clear();
    plain("Long", 255);
    EXPECT_TRUE(BuildSAImage(sa, programs, 1, 32, nullptr, image, error));
    EXPECT_EQ(image.Header[2], 255);
}

// The macro goes only into its room: 306..388 on firmware 1 and 2, 306..511 on 0.
TEST_F(SAImageTest, MacroBytesStayInsideTheirRoom)
{
    program("A", 1, "v");
    slot(1, "A", 5, 1, 77);
    TMacro macro;
    const int start = 101; // c = channel - 100
    for (const int c : {1, 2, 3, 40, 81, 82, 204, 205, 207, 300})
        macro.Add(start - 1 + c, static_cast<std::uint8_t>(c));
    macro.Add(start - 1 + 40, 0); // a later step wins; 0 goes out as 1
    macro.Add(start - 1 - 5, 9);  // before the window
    // Firmware 0 lets the macro run on to byte 511 (value 204), while on 1 and 2 byte 389 keeps
    // slot 1's transition 77; the steps at 205, 207 and 300 reach no checked byte.
    const struct {
        int fw;
        std::map<int, int> bytes; // header byte -> value, from 306 on
    } cases[] = {
        {0, {{310, 3}, {347, 1}, {388, 81}, {389, 82}, {511, 204}}},
        {1, {{310, 3}, {347, 1}, {388, 81}, {389, 77}}},
        {2, {{310, 3}, {347, 1}, {388, 81}, {389, 77}}},
    };
    for (const auto& c : cases) {
        sa.Version = static_cast<std::uint8_t>(c.fw);
        const TSAImage image = build(start, 32, &macro);
        // Every byte from 306 to 448 that is not in the table must be 0, which catches stray
        // writes.
        for (int b = 306; b <= 448; ++b) {
            const auto it = c.bytes.find(b);
            EXPECT_EQ(image.Header[b], it == c.bytes.end() ? 0 : it->second) << "fw " << c.fw << " byte " << b;
        }
        if (c.fw == 0) {
            // Firmware 0 has no loop bytes, so 449 to 510 stay 0 and 511 holds the last macro
            // value that fits.
            for (int b = 449; b < 511; ++b)
                EXPECT_EQ(image.Header[b], 0) << b;
            EXPECT_EQ(image.Header[511], 204);
        }
    }
    // The same header without a macro.
    sa.Version = 1;
    // Without a macro the same byte is 0.
    EXPECT_EQ(build(start, 32).Header[310], 0);
}

// ---------------------------------------------------------------- the run

namespace {

class TFakeHost : public TSAProgramHost {
public:
    // Counts the calls and records the driver state; when told to enter, it presses the buttons
    // and polls up to five times, 100 simulated ms apart, for program mode.
    bool EnterProgramMode(TInterfaceUSBSA& Driver) override
    {
        ++Asked;
        StateWhenAsked = Driver.State;
        if (!Enter)
            return false;
        dev->PressBlackoutAndF1();
        for (int poll = 0; poll < 5; ++poll) {
            Driver.Process(); // the pump goes on meanwhile
            if (Driver.SAIsInProgramMode())
                return true;
            sim->Advance(100);
        }
        // Five polls without program mode count as not entered.
        return false;
    }
    void PagesBegin() override { Log.push_back("begin"); }
    void PageText(const QString& Text) override
    {
        Log.push_back(Text.toStdString());
        Driver->Process(); // pump runs between pages send nothing
    }
    void PagesEnd() override { Log.push_back("end"); }

    TFtdiSimulator* sim = nullptr;
    TSimStandAloneInterface* dev = nullptr;
    TInterfaceUSBSA* Driver = nullptr;
    bool Enter = true;
    int Asked = 0;
    TInterfaceState StateWhenAsked = isClosed;
    std::vector<std::string> Log;
};

class SAImageRunTest : public FtdiTest {
protected:
    void SetUp() override
    {
        FtdiTest::SetUp();
        PConfigLanguage(); // the errors are read by their words
        // fresh also builds the first simulator, driver and host.
        fresh();
        // Programs P0 to P2, each with five scenes of 64 channels from channel 10, fill slots 1 to
        // 3: 15 scenes in all.
        for (int p = 0; p < 3; ++p) {
            TTamorinProgram* prog = programs.Add(QString("P%1").arg(p));
            for (int s = 0; s < 5; ++s) {
                auto scene = std::make_unique<TTamorinScene>();
                for (int i = 0; i < 64; ++i)
                    scene->Channel.Edit()[10 + i] = static_cast<std::uint8_t>(p * 70 + s * 13 + i);
                prog->AddScene(std::move(scene));
            }
            sa.Programs[p + 1] = prog->ProgramName;
        }
    }
    // A new simulator, interface, driver and host; the show stays.
    void fresh()
    {
        // The old driver goes before the simulator it ran on is replaced.
        driver.reset();
        sim = std::make_shared<TFtdiSimulator>();
        reporter = &InstallTestReporter();
        host = TFakeHost();
        slept.clear();
        dev = sim->AddStandAloneInterface();
        driver = TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(QStringLiteral("USB (0)"), sim);
        // The driver waits on the simulator's clock, not in real time.
        driver->SetSleeper(sim->Sleeper());
        driver->StartChannel = 10;
        driver->Connect();
        ASSERT_EQ(driver->State, isWriting);
        // One frame goes out; framesBefore counts from here, so later checks see any frame sent
        // while programming.
        driver->Process();
        framesBefore = dev->Frames().size();
        host.sim = sim.get();
        host.dev = dev.get();
        host.Driver = driver.get();
    }
    TSAProgramResult run(int n = 64)
    {
        // Each wait the run asks for is recorded and moves the simulator clock instead of
        // sleeping.
        return SAProgramInterface(driver.get(), sa, programs, n, nullptr, host, [this](int ms) {
            slept.push_back(ms);
            sim->Advance(ms);
        });
    }
    TSAImage image(int n = 64)
    {
        TSAImage img;
        QString error;
        EXPECT_TRUE(BuildSAImage(sa, programs, 10, n, nullptr, img, error));
        return img;
    }

    TTestReporter* reporter = nullptr;
    std::shared_ptr<TSimStandAloneInterface> dev;
    std::unique_ptr<TInterfaceUSBSA> driver;
    std::size_t framesBefore = 0;
    TFakeHost host;
    TPrograms programs{nullptr, nullptr};
    TSAinterface sa;
    std::vector<int> slept;
};

} // namespace

TEST_F(SAImageRunTest, LoadsEveryPageOfEachFirmware)
{
    for (const int fw : {0, 1, 2}) {
        SCOPED_TRACE(fw);
        sa.Version = static_cast<std::uint8_t>(fw);
        host.Log.clear();
        const std::size_t pagesBefore = dev->PageNumbers().size();
        const TSAImage img = image();
        EXPECT_EQ(run(), TSAProgramResult::Loaded);
        // The host was asked to enter program mode only once the driver was in the programming
        // state.
        EXPECT_EQ(host.StateWhenAsked, isProgramming);
        EXPECT_TRUE(reporter->Errors().isEmpty());

        const auto expected = SAPages(img);
        const auto received = dev->PageNumbers();
        // The pages that arrived in this pass must come in the order SAPages lists them.
        EXPECT_EQ(std::vector<int>(received.begin() + static_cast<std::ptrdiff_t>(pagesBefore), received.end()),
                  numbers(expected));
        const auto pages = dev->Pages();
        for (const auto& p : expected)
            EXPECT_EQ(pages.at(p.Number), TBytes(p.Bytes, p.Bytes + SA_PAGE_SIZE)) << p.Number;
        // On firmware 2 page 0 starts with the header's first 128 bytes; otherwise the last header
        // page 0x0F03 holds header bytes 384 to 511.
        if (fw == 2)
            EXPECT_EQ(pages.at(0), TBytes(img.Header.begin(), img.Header.begin() + SA_PAGE_SIZE));
        else
            EXPECT_EQ(pages.at(0x0F03), TBytes(img.Header.begin() + 384, img.Header.end()));

        // 15 scenes of 64 bytes: 8 data pages.
        std::vector<std::string> log{"begin"};
        if (fw != 2)
            for (int j = 1; j <= 4; ++j)
                log.push_back(std::to_string(j) + " / 4 - Header");
        // 15 × 64 = 960 bytes make 7.5 pages, so 8; firmware 2 adds the 512-byte header, giving
        // 1472 bytes, 11.5 pages, so 12.
        const int count = fw == 2 ? 12 : 8;
        for (int i = 0; i < count; ++i)
            log.push_back(std::to_string(i) + " / " + std::to_string(count) + " - Data");
        log.push_back("end");
        EXPECT_EQ(host.Log, log);

        // No frame went out while programming; frames resume afterwards.
        EXPECT_EQ(dev->Frames().size(), framesBefore);
        EXPECT_EQ(driver->State, isWriting);
        EXPECT_FALSE(dev->InProgramMode());
        driver->Process();
        // The first Process after the run sends one frame again.
        EXPECT_EQ(dev->Frames().size(), ++framesBefore);
    }
    // Each of the three runs left program mode once.
    EXPECT_EQ(dev->ProgramModeExits(), 3);
    // Each run waited 100 ms once.
    EXPECT_EQ(slept, std::vector<int>({100, 100, 100}));
}

TEST_F(SAImageRunTest, AnUnacknowledgedPageStopsTheRun)
{
    // Pages in order: 0F00..0F03, 0, then 0..7.
    const struct {
        // page is an index into the order below (4 header pages, the page-0 entry, then data pages
        // 0 to 7), part is where in it the device fails, and number is the page the error must
        // name: index 6 is data page 1, and index 12 is data page 7.
        int page, part;
        bool silent;
        int number;
    } cases[] = {{0, 1, false, 0x0F00}, {6, 2, false, 1}, {11, 3, true, 6}, {12, 1, true, 7}};
    sa.Version = 1;
    const std::vector<int> order = numbers(SAPages(image()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        fresh();
        if (c.silent)
            dev->SilentAt(c.page, c.part);
        else
            dev->NakAt(c.page, c.part);
        // A NAK and silence both end the run as PageFailed.
        EXPECT_EQ(run(), TSAProgramResult::PageFailed);
        // Nothing after the refused page was offered.
        const auto received = dev->PageNumbers();
        // The refused page itself may count as received, but nothing after it.
        EXPECT_LE(received.size(), static_cast<std::size_t>(c.page + 1));
        EXPECT_EQ(std::vector<int>(received.begin(), received.begin() + std::min<std::ptrdiff_t>(c.page, received.size())),
                  std::vector<int>(order.begin(), order.begin() + c.page));
        ASSERT_EQ(reporter->Errors().size(), 1);
        EXPECT_TRUE(reporter->Errors()[0].contains(QString("page %1;").arg(c.number)))
            << reporter->Errors()[0].toStdString();
        EXPECT_EQ(host.Log.back(), "end");
        // The run ends on the same byte 0x3D that a cancelled run ends on.
        EXPECT_EQ(dev->Written().back(), 0x3D);
        EXPECT_EQ(driver->State, isWriting);
    }
}

TEST_F(SAImageRunTest, CancelLeavesProgramModeAndSendsNoPage)
{
    host.Enter = false;
    // The host not entering program mode cancels the run.
    EXPECT_EQ(run(), TSAProgramResult::Cancelled);
    EXPECT_EQ(host.Asked, 1);
    EXPECT_TRUE(host.Log.empty());
    EXPECT_TRUE(dev->PageNumbers().empty());
    EXPECT_EQ(dev->Written().back(), 0x3D);
    EXPECT_EQ(driver->State, isWriting);
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

TEST_F(SAImageRunTest, WhatCannotBeLoadedIsRefusedBeforeAnythingIsSent)
{
    const TBytes written = dev->Written();
    // Over 255 scenes in one program.
    for (int s = 0; s < 251; ++s)
        programs.Programs[1]->AddScene(std::make_unique<TTamorinScene>());
    EXPECT_EQ(run(), TSAProgramResult::Refused);
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].contains("P1"));
    // Refused before the host is asked and before any wait or written byte.
    EXPECT_EQ(host.Asked, 0);
    EXPECT_TRUE(slept.empty());
    EXPECT_EQ(dev->Written(), written);
    EXPECT_EQ(driver->State, isWriting);

    // A failed driver or none: nothing at all.
    reporter->Clear();
    driver->Error = true;
    // A driver in error gets NothingDone and no error report.
    EXPECT_EQ(run(), TSAProgramResult::NothingDone);
    // A null driver gets the same, even with an empty sleeper.
    EXPECT_EQ(SAProgramInterface(nullptr, sa, programs, 64, nullptr, host, {}), TSAProgramResult::NothingDone);
    EXPECT_TRUE(reporter->Errors().isEmpty());
    EXPECT_EQ(dev->Written(), written);
}

// ---------------------------------------------------------------- the dialog's sums

TEST(SAImageDialogTest, TimeTexts)
{
    // Below 1000 ms the text is in ms, up to 100000 in s, then in m up to 180m, in h from 4h to
    // 24h, and in d beyond; 100001 / 60000 = 1.66668333333333 and 255 × 255 × 14400000 / 86400000
    // = 10837.5.
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {46, "46ms"},        {999, "999ms"},           {1000, "1s"},   {1250, "1.25s"},
        {100000, "100s"},    {100001, "1.66668333333333m"}, {120000, "2m"}, {600000, "10m"},
        {10800000, "180m"},  {14400000, "4h"},        {86400000, "24h"}, {90000000, "1.04166666666667d"},
        {255LL * 255 * 14400000, "10837.5d"}, {0, "0ms"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SAScreenTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(SAImageDialogTest, ChannelsPerSceneAndSpeedLookups)
{
    // The used channel count is rounded up to the next of 32, 64, 128, 256 and 512, with 0 giving
    // 32.
    const std::pair<int, int> channels[] = {{0, 32}, {32, 32}, {33, 64}, {100, 128}, {256, 256}, {257, 512}, {300, 512}};
    for (const auto& [used, n] : channels)
        EXPECT_EQ(SAChannelsForUse(used), n) << used;
    EXPECT_EQ(SASceneTimeMS(0, 0), 46);
    EXPECT_EQ(SASceneTimeMS(1, 0), 250);
    EXPECT_EQ(SASceneTimeMS(2, 99), 14400000);
    EXPECT_EQ(SASceneTimeMS(2, 255), 14400000); // past the table: the slowest
    EXPECT_EQ(SASceneTimeMS(0, 150), 4600);
}

TEST(SAImageDialogTest, StartEntries)
{
    // Entries: [99], [00], then rows; three rows give five entries.
    const struct {
        int stored, entry;
    } cases[] = {{99, 0}, {0, 1}, {1, 2}, {3, 4}, {4, 1}, {60, 1}, {98, 1}, {255, 1}};
    // Stored 99 is entry 0 and stored k is entry k + 1; a value with no row among the five entries
    // (4, 60, 98, 255) falls back to entry 1.
    for (const auto& c : cases)
        EXPECT_EQ(SAStartProgramEntry(static_cast<std::uint8_t>(c.stored), 5), c.entry) << c.stored;
    // The reverse: entry 0 gives 99 and entry k gives k - 1.
    EXPECT_EQ(SAStartProgramValue(0), 99);
    EXPECT_EQ(SAStartProgramValue(1), 0);
    EXPECT_EQ(SAStartProgramValue(4), 3);
    // A stored value is kept while below the count and becomes 0 otherwise: 99 of 100 stays, while
    // 100 of 100 and 3 of 3 become 0.
    EXPECT_EQ(SAStoredEntry(99, 100), 99);
    EXPECT_EQ(SAStoredEntry(100, 100), 0);
    EXPECT_EQ(SAStoredEntry(2, 3), 2);
    EXPECT_EQ(SAStoredEntry(3, 3), 0);
}

TEST(SAImageDialogTest, MemoryUseAgainstEachFirmware)
{
    TPrograms programs(nullptr, nullptr);
    auto add = [&](const QString& name, int scenes, bool transitions = false) {
        TTamorinProgram* p = programs.Add(name);
        for (int i = 0; i < scenes; ++i) {
            auto s = std::make_unique<TTamorinScene>();
            if (transitions && i % 2)
                s->SceneType = stTransition;
            p->AddScene(std::move(s));
        }
    };
    // A has 200 scenes with every odd one a transition, B has 55 and C has 1.
    add("A", 200, true);
    add("B", 55);
    add("C", 1);
    TSAinterface sa;
    sa.Programs[1] = "A";
    sa.Programs[2] = "B";
    // Used is 512 plus 512 per scene of the listed programs: A's 200 and B's 55 make 255 scenes,
    // and 256 with C; in both cases where Used equals MemoryMax (131584 on firmware 1, 131072 on
    // firmware 2), CanProgram is false.
    const struct {
        int version;
        bool third;
        std::int32_t used;
        bool can;
    } cases[] = {
        {1, false, 512 + 255 * 512, true},  {1, true, 512 + 256 * 512, false},
        {0, false, 512 + 255 * 512, true},  {2, false, 512 + 255 * 512, false},
    };
    for (const auto& c : cases) {
        sa.Version = static_cast<std::uint8_t>(c.version);
        sa.Programs[3] = c.third ? "C" : "";
        const TSAList list = SARefreshList(sa, programs, 512);
        EXPECT_EQ(list.MemoryUsed, c.used);
        EXPECT_EQ(list.CanProgram, c.can) << c.version << c.third;
        EXPECT_EQ(list.MemoryMax, c.version == 2 ? 131072 : 131584);
    }
    // An interface with no programs in its slots cannot be programmed.
    EXPECT_FALSE(SARefreshList(*std::make_unique<TSAinterface>(), programs, 32).CanProgram);
}

TEST(SAImageDialogTest, RowsDropMissingAndEmptyPrograms)
{
    TPrograms programs(nullptr, nullptr);
    for (const char* name : {"A", "B", "C"}) {
        TTamorinProgram* p = programs.Add(name);
        for (int i = 0; i < 4; ++i)
            p->AddScene(std::make_unique<TTamorinScene>());
    }
    programs.Add("Empty");
    TSAinterface sa;
    sa.Version = 1;
    // Slot 2 names a missing program and slot 3 one without scenes; both rows are dropped.
    const char* names[] = {"A", "Gone", "Empty", "B", "C"};
    for (int k = 1; k <= 5; ++k) {
        sa.Programs[k] = names[k - 1];
        sa.SceneTime[k] = static_cast<std::uint8_t>(k);
        sa.Loops[k] = static_cast<std::uint8_t>(10 * k);
        sa.Transition[k] = static_cast<std::uint8_t>(k + 20);
    }
    // SARefreshList also packs the slots themselves, so B moves from slot 4 to slot 2 along with
    // its loops.
    const TSAList list = SARefreshList(sa, programs, 32);
    ASSERT_EQ(list.Rows.size(), 3u);
    EXPECT_EQ(sa.SlotCount(), 3);
    EXPECT_EQ(sa.Programs[2], "B");
    EXPECT_EQ(sa.Loops[2], 40);
    const TSARow& b = list.Rows[1];
    EXPECT_EQ(b.Slot, 2);
    EXPECT_EQ(b.Name, "B");
    EXPECT_EQ(b.SceneCount, 4);
    // B keeps slot 4's speed 4, which gives 1250 ms per scene.
    EXPECT_EQ(b.SceneTimeMs, 1250);
    EXPECT_EQ(b.Loops, 40);
    // 4 scenes × 1250 ms × 40 loops = 200000 ms.
    EXPECT_EQ(b.TotalMs, 4 * 1250 * 40);
    EXPECT_EQ(b.Transition, 24);
    // Three programs of 4 scenes at 32 channels: 512 + 12 × 32 = 896.
    EXPECT_EQ(list.MemoryUsed, 512 + 12 * 32);
}
