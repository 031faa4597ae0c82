/*
 * Checks four address functions of the library against tables of expected results, and the two
 * that read IPv4 texts also against the independent models on seeded random texts. The table tests
 * run the model over the same rows, so the random tests rest on a model already held to known
 * answers. Texts mostly sit in exact heap blocks, compared byte by byte after the call:
 * IpAddrDotToInt must leave them unchanged, while Is_LinkLocalIp cuts them at its dots. The
 * MacAddrToString tests cover the format, the null address and the separation of threads, for
 * which a rendezvous keeps all threads in step.
 */
#include "velacore.h"

#include "support/exact_buffers.hpp"
#include "support/ipv4_text_model.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using velacore::test::ExactBuffer;
using velacore::test::ExactText;
using velacore::test::modelAddressValue;
using velacore::test::modelLinkLocal;

// Escapes the space as well as control and high bytes, so that leading blanks show in a failure
// message: a tab becomes \x09. The loop variable must stay unsigned, or 0xB7 could turn negative
// and c >> 4 would index before kHex. A backslash is not escaped itself.
std::string printable(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c >= 0x21 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Random texts over the characters that mean something, plus a letter and a
// byte above 0x7F; fixed seed, raw engine output (no distribution, whose
// results differ between standard libraries).
class TextSource {
  public:
    explicit TextSource(uint32_t seed) : engine_(seed) {}

    // Both length limits are inclusive. The alphabet holds no zero byte, so a text never ends
    // before its size. \xB7 stands last because a hex escape would swallow any hex digit behind
    // it.
    std::string characters(std::size_t minLength, std::size_t maxLength) {
        static constexpr std::string_view kAlphabet = ".0123456789+-\t\n\v\f\r xa\xB7";
        std::string text(pick(minLength, maxLength), ' ');
        for (char& c : text)
            c = kAlphabet[pick(0, kAlphabet.size() - 1)];
        return text;
    }

    // Pieces that make link-local texts likely.
    std::string pieces(std::size_t maxLength) {
        static constexpr std::string_view kPieces[] = {"169", "254", "16", "25", "1690", ".",
                                                       "..",  " ",   "x",  "0",  "\xB7", "+"};
        std::string text;
        // The target is a lower limit for the text, not an upper one: the last piece may overshoot
        // it by up to three characters, so pieces(64) can return 67.
        const std::size_t target = pick(0, maxLength);
        while (text.size() < target)
            text += kPieces[pick(0, std::size(kPieces) - 1)];
        return text;
    }

  private:
    // Both ends are inclusive: pick(17, 64) takes the remainder by 48 and adds 0 to 47 to 17. low
    // must not exceed high; low == high + 1 would divide by zero.
    std::size_t pick(std::size_t low, std::size_t high) {
        return low + static_cast<std::size_t>(engine_() % (high - low + 1));
    }
    // One engine serves lengths, characters and pieces alike, so one more or one fewer draw
    // changes every later text of the same seed.
    std::mt19937 engine_;
};

// ---------------------------------------------------------------------------
// GetHostAddrSize
// ---------------------------------------------------------------------------

TEST(GetHostAddrSize, ZeroBitsBelowTheLowestOne) {
    struct Case {
        uint32_t mask;
        int32_t expected;
    };
    // Zero has no one bit and gives the full width, 32. 0xFF00FF00 gives 8: only the zeros below
    // the lowest one count, not the gap higher up.
    for (const Case c :
         {Case{0, 32}, Case{1, 0}, Case{0xFFFFFFFF, 0}, Case{0xFFFFFF00, 8}, Case{0xFFFF0000, 16},
          Case{0xFFFFFFFC, 2}, Case{0x80000000, 31}, Case{0xFF00FF00, 8}, Case{0xFFFFFF80, 7}})
        EXPECT_EQ(GetHostAddrSize(c.mask), c.expected) << std::hex << c.mask;
    // A lone bit and a run of ones from that bit up to the top must give the same count. Zero
    // needs its own row above, since a shift by 32 would be undefined.
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_EQ(GetHostAddrSize(uint32_t{1} << bit), bit);
        EXPECT_EQ(GetHostAddrSize(~uint32_t{0} << bit), bit);
    }
}

// ---------------------------------------------------------------------------
// IpAddrDotToInt
// ---------------------------------------------------------------------------

TEST(IpAddrDotToInt, Table) {
    struct Case {
        std::string text;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"1.2.3", 0x01020300},
        {"1.2", 0x01020000},
        {"a.b.c.d", 0},
        {" 10.0.0.1", 0x0A000001},
        {"10 .0.0.1", 0x0A000001},
        {"300.1.1.1", 0x2C010101},
        {"-1.0.0.0", 0xFF000000},
        {"--1.0.0.0", 0},
        {"+-1.0.0.0", 0},
        {"- 1.0.0.0", 0},
        {"+1.+2.3.4", 0x01020304},
        {"255.255.255.255", 0xFFFFFFFF},
        {" 255.255.255.255", 0xFFFFFFFF},
        {"192.168.1.1", 0xC0A80101},
        {"1.2.3.4.5", 0x01020304},
        {"1..2.3.4", 0x01020304},
        {".1.2.3.4", 0x01020304},
        {"1.2.3.4.", 0x01020304},
        {"....", 0},
        {"01.02.03.04", 0x01020304},
        {"010.0.0.1", 0x0A000001},
        {"0x10.0.0.1", 0x00000001},
        {"4294967297.0.0.1", 0x01000001},
        {"1.300.0.0", 0x022C0000},
        {"0.256.0.0", 0x01000000},
        {"1.-2.3.4", 0x00FE0304},
        {"0.0.0.-1", 0xFFFFFFFF},
        {"\t\n\v\f\r 7.1", 0x07010000},
        {"1\t.2", 0x01020000},
        {"\xB7"
         "1.2.3.4",
         0x00020304},
        {"1.2.3.4567890123", 0x01020300u + 272922827u}, // 4567890123 mod 2^32
        // Longer than 16 characters: the first 16 count.
        {"0.0.0.0000000000009", 0},
        {"            1.2.3.4", 0x01020000},
        {"1.2.3.4          .5", 0x01020304},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        const std::string before = text.bytes();
        EXPECT_EQ(static_cast<uint32_t>(IpAddrDotToInt(text.data())), c.expected)
            << '"' << printable(c.text) << '"';
        EXPECT_EQ(text.bytes(), before) << "the caller's text changed";
        // A row that fails here alone points at the model; one that fails both checks points at
        // the expected value.
        EXPECT_EQ(modelAddressValue(c.text), c.expected)
            << "model disagrees on \"" << printable(c.text) << '"';
    }
    EXPECT_EQ(IpAddrDotToInt(nullptr), 0);
    EXPECT_EQ(IpAddrDotToInt("255.255.255.255"), -1);
    EXPECT_EQ(IpAddrDotToInt("192.168.1.1"), -1062731519);
    EXPECT_EQ(IpAddrDotToInt("-1.0.0.0"), -16777216);
}

TEST(IpAddrDotToInt, AgreesWithTheModelOnRandomTexts) {
    TextSource source(20240611);
    for (int i = 0; i < 50000; ++i) {
        // At most 16 characters, so the cut to the first 16 plays no part here; the next test
        // covers longer texts.
        const std::string text = source.characters(0, 16);
        ExactText copy(text);
        ASSERT_EQ(static_cast<uint32_t>(IpAddrDotToInt(copy.data())), modelAddressValue(text))
            << '"' << printable(text) << '"';
    }
}

TEST(IpAddrDotToInt, LongTextsAreNotReadPastTheirEnd) {
    TextSource source(77);
    for (int i = 0; i < 5000; ++i) {
        const std::string text = source.characters(17, 64);
        ExactText copy(text);
        const std::string before = copy.bytes();
        ASSERT_EQ(static_cast<uint32_t>(IpAddrDotToInt(copy.data())), modelAddressValue(text))
            << '"' << printable(text) << '"';
        ASSERT_EQ(copy.bytes(), before);
    }
    // Short texts in exact blocks too: nothing behind the zero is read.
    for (std::size_t length = 0; length <= 16; ++length) {
        // Sixteen digits fill the counted characters with no dot or zero among them, the edge case
        // for a copy of that size. The result is dropped, as only a memory checker can notice a
        // stray read.
        ExactText copy(std::string(length, '1'));
        (void)IpAddrDotToInt(copy.data());
    }
}

// ---------------------------------------------------------------------------
// Is_LinkLocalIp
// ---------------------------------------------------------------------------

TEST(IsLinkLocalIp, Table) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        VelaBool expected;
        std::string after; // the text's bytes afterwards, terminating zero included
    };
    // The literals are split after each \0 because a following digit would join the octal escape:
    // "\0254" is \025 and a 4. The s suffix keeps the embedded zeros, and the last \0 written out
    // is the text's terminator. Dots are zeroed even when the answer is 0, as in 169.25.1.1.
    const std::vector<Case> cases = {
        {"169.254.1.1", 1,
         "169\0"
         "254\0"
         "1.1\0"s},
        {"169.254", 1,
         "169\0"
         "254\0"s},
        {"169.254.", 1,
         "169\0"
         "254\0\0"s},
        {"169.25.1.1", 0,
         "169\0"
         "25\0"
         "1.1\0"s},
        {"16.254.1.1", 0,
         "16\0"
         "254\0"
         "1.1\0"s},
        {"1690.2545.0.0", 1,
         "1690\0"
         "2545\0"
         "0.0\0"s},
        {"169x.254y", 1,
         "169x\0"
         "254y\0"s},
        {"..169...254", 1,
         "..169\0"
         "..254\0"s},
        {"..169...254..1", 1,
         "..169\0"
         "..254\0"
         ".1\0"s},
        {"", 0, "\0"s},
        {"...", 0, "...\0"s},
        {"169", 0, "169\0"s},
        {"169.", 0, "169\0\0"s},
        {"169..", 0, "169\0.\0"s},
        {" 169.254.1.1", 0,
         " 169\0"
         "254\0"
         "1.1\0"s},
        {"+169.254.1.1", 0,
         "+169\0"
         "254\0"
         "1.1\0"s},
        {"0169.254.1.1", 0,
         "0169\0"
         "254\0"
         "1.1\0"s},
        {"254.169", 0,
         "254\0"
         "169\0"s},
        {"16.9.254", 0,
         "16\0"
         "9\0"
         "254\0"s},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        EXPECT_EQ(Is_LinkLocalIp(text.data()), c.expected) << '"' << printable(c.text) << '"';
        EXPECT_EQ(text.bytes(), c.after) << '"' << printable(c.text) << '"';

        // The model works on a stored terminator, so it is appended here. The call below rewrites
        // modelText, which is why its bytes are compared only afterwards.
        std::string modelText = c.text + '\0';
        EXPECT_EQ(modelLinkLocal(modelText), c.expected != 0) << "model on " << printable(c.text);
        EXPECT_EQ(modelText, c.after) << "model on " << printable(c.text);
    }
    EXPECT_EQ(Is_LinkLocalIp(nullptr), 0);

    // An array, not a literal, because the call writes into it. Afterwards it reads as just "169",
    // so a second call on the same text would answer 0.
    char readsAs169[] = "169.254.1.1";
    EXPECT_EQ(Is_LinkLocalIp(readsAs169), 1);
    EXPECT_STREQ(readsAs169, "169");
}

TEST(IsLinkLocalIp, AgreesWithTheModelOnRandomTexts) {
    TextSource source(4242);
    int linkLocal = 0;
    for (int i = 0; i < 50000; ++i) {
        const std::string text = (i % 2 == 0) ? source.pieces(64) : source.characters(0, 64);
        ExactText copy(text);
        std::string expectedBytes = text + '\0';
        // This call also turns expectedBytes into the bytes the library must leave, so it has to
        // run before the comparison below.
        const VelaBool expected = modelLinkLocal(expectedBytes) ? 1 : 0;
        ASSERT_EQ(Is_LinkLocalIp(copy.data()), expected) << '"' << printable(text) << '"';
        ASSERT_EQ(copy.bytes(), expectedBytes) << '"' << printable(text) << '"';
        linkLocal += expected;
    }
    // Without this, a change to the generator could leave only texts answered with 0, and the
    // agreement would say nothing about the other answer.
    EXPECT_GT(linkLocal, 200) << "too few link-local texts to mean anything";
}

// ---------------------------------------------------------------------------
// MacAddrToString
// ---------------------------------------------------------------------------

// A reusable meeting point of a fixed number of threads (std::barrier's
// atomic waits hang under Wine).
class Rendezvous {
  public:
    explicit Rendezvous(int threads) : threads_(threads) {}

    // The last thread to arrive resets the count, starts a new generation and wakes the others.
    // Exactly threads_ threads must take part each time; with fewer, the waiting ones never
    // return.
    void arriveAndWait() {
        std::unique_lock lock(mutex_);
        const unsigned generation = generation_;
        if (++arrived_ == threads_) {
            arrived_ = 0;
            ++generation_;
            allArrived_.notify_all();
        } else {
            // Waits for the generation, not the count: a fast thread may already have arrived for
            // the next round before a slow one wakes, and arrived_ would then no longer be 0. The
            // condition also covers spurious wake-ups.
            allArrived_.wait(lock, [&] { return generation_ != generation; });
        }
    }

  private:
    const int threads_;
    int arrived_ = 0;
    unsigned generation_ = 0;
    std::mutex mutex_;
    std::condition_variable allArrived_;
};

TEST(MacAddrToString, Table) {
    struct Case {
        std::array<uint8_t, 6> address;
        std::string text;
    };
    for (const Case& c : {Case{{0, 0, 0, 0, 0, 0}, "00-00-00-00-00-00"},
                          Case{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "FF-FF-FF-FF-FF-FF"},
                          Case{{0x00, 0x1B, 0xA5, 0xFF, 0x0A, 0x10}, "00-1B-A5-FF-0A-10"},
                          Case{{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}, "01-23-45-67-89-AB"},
                          Case{{0xCD, 0xEF, 0x9F, 0xF9, 0x0F, 0xF0}, "CD-EF-9F-F9-0F-F0"}}) {
        const ExactBuffer address(c.address.data(), c.address.size()); // six readable bytes
        const char* text = MacAddrToString(address.data());
        ASSERT_NE(text, nullptr);
        // Six pairs of digits and five dashes.
        EXPECT_EQ(std::strlen(text), 17u);
        EXPECT_EQ(std::string(text), c.text);
    }
}

TEST(MacAddrToString, NullGivesAnEmptyText) {
    // Fills this thread's text first, so the null call has to empty it; a buffer that merely
    // started out empty would not pass.
    const uint8_t address[6] = {1, 2, 3, 4, 5, 6};
    (void)MacAddrToString(address);
    const char* text = MacAddrToString(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
}

TEST(MacAddrToString, EachThreadKeepsItsOwnText) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    Rendezvous sync(kThreads);
    std::atomic<int> failures{0};
    // Needs no lock: each thread writes only its own element, and the main thread reads them after
    // the joins.
    std::array<const char*, kThreads> buffers{};

    // Must use the same six values as the address below. Thread 1 in round 2 gives
    // 01-02-27-A1-00-5A; the thread number in the first byte makes the texts of one round differ,
    // so a shared buffer shows.
    auto expectedText = [](int thread, int round) {
        char text[18];
        std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", thread, round & 0xFF,
                      (thread * 37 + round) & 0xFF, 0xA0 | thread, round >> 8, 0x5A);
        return std::string(text);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const uint8_t address[6] = {static_cast<uint8_t>(t),
                                            static_cast<uint8_t>(round & 0xFF),
                                            static_cast<uint8_t>((t * 37 + round) & 0xFF),
                                            static_cast<uint8_t>(0xA0 | t),
                                            static_cast<uint8_t>(round >> 8),
                                            0x5A};
                const char* text = MacAddrToString(address);
                buffers[t] = text;
                // Every thread has made its call before any checks its text.
                sync.arriveAndWait();
                // Compares contents, since the left side is a std::string. A mismatch is only
                // counted, so the thread still reaches the second meeting point, without which the
                // others would wait for ever.
                if (expectedText(t, round) != text)
                    failures.fetch_add(1);
                // Holds back the next round's calls until every thread has checked its text.
                sync.arriveAndWait();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Compares addresses, not texts. All threads were still alive when the last pointers were
    // stored, so one thread's buffer cannot have been freed and reused for another's.
    for (int a = 0; a < kThreads; ++a) {
        for (int b = a + 1; b < kThreads; ++b)
            EXPECT_NE(buffers[a], buffers[b])
                << "threads " << a << " and " << b << " share a buffer";
    }
}

} // namespace
