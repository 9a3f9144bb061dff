// KFM animation-set files: the version gates of both forms, the old binary layouts, the shared
// default transitions, chains, paths, and files that are malformed or name files outside the
// data folders.
#include "../main/NifTestSupport.h"

#include "engine/animation/NiKFMTool.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const uint32_t V1210 = NI_STREAM_VERSION(1, 2, 1, 0);
const uint32_t V1220 = NI_STREAM_VERSION(1, 2, 2, 0);
const uint32_t V2200 = NI_STREAM_VERSION(2, 2, 0, 0);

std::string Header(const std::string& kVersion)
{
    return ";Duvividi KFM File Version " + kVersion + "\n";
}

// Joins the first line and the body into one buffer and loads it from memory. pcName opens no
// file; its folder part becomes the tool's base path, here "data\animations\pc\".
unsigned int LoadBytes(NiKFMTool& kTool, const std::string& kFirstLine, const NifBytes& kBody,
                       const char* pcName = "data\\animations\\pc\\pm.kfm")
{
    std::string k = kFirstLine;
    k.append(kBody.Data(), static_cast<size_t>(kBody.Size()));
    NiMemStream kStream(k.data(), static_cast<unsigned int>(k.size()));
    return kTool.LoadFile(kStream, static_cast<unsigned int>(k.size()), pcName);
}

// A body of the current binary form (2.2.0.0): one model, two sequences with a blend (one
// text-key pair), a default-sync transition and a chain, and one layer group.
NifBytes CurrentBody(uint8_t ucEndian = 1)
{
    NifBytes k;
    // 1 means the numbers that follow are little-endian; OtherByteOrderIsSwapped writes 0 for the
    // reverse.
    k.U8(ucEndian);
    k.Str("models\\pc\\pm.nif").Str("Bip01");
    // Both types come first, then both durations, with the sync record ahead of the non-sync one
    // in each pair.
    k.U32(1).U32(2).F32(0.3f).F32(0.4f); // default records: morph 0.3 s, cross-fade 0.4 s
    k.U32(2);
    // A sequence record holds its id, file name and animation index, followed by the number of
    // transitions and the transitions themselves.
    k.U32(10).Str("pm_walk.kf").U32(0);
    k.U32(2);
    // Destination 20, type 0, duration 0.5, one text-key pair, then a count of zero chain entries.
    // Both counts are present whatever the type, unless the type is a default one.
    k.U32(20).U32(0).F32(0.5f).U32(1).Str("end").Str("start").U32(0); // blend 10 -> 20
    // A default type ends the record here: it has no duration and no counts, because it refers to
    // the shared default record. Extra fields would shift everything read after it.
    k.U32(30).U32(4);                                                 // default sync
    k.U32(20).Str("pm_run.kf").U32(1);
    k.U32(1);
    k.U32(10).U32(3).F32(0.0f).U32(0).U32(1).U32(30).F32(-1.0f); // chain 20 -> 10 via 30
    k.U32(1);
    // Group 7 has one layer: sequence 10, priority 5, three floats and the id of the sequence to
    // synchronise to, 20. This last id is the final four bytes of the body, which the "ends early"
    // case cuts into.
    k.U32(7).Str("upper").U32(1).U32(10).U32(5).F32(0.5f).F32(0.1f).F32(0.2f).U32(20);
    return k;
}

TEST(KFMTool, FirstLineVersionGates)
{
    struct Case
    {
        const char* m_pcLine;
        unsigned int m_uiRC;
    } akCases[] = {
        {"2.2.0.0b", NiKFMTool::KFM_SUCCESS},
        {"2.2.0.0", NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"2.2.0.1b", NiKFMTool::KFM_ERR_FILE_VERSION},
        {"2.2.0.0000000000000b", NiKFMTool::KFM_ERR_FILE_VERSION}, // version text over 15 characters
    };
    for (const Case& k : akCases)
    {
        // Each case gets a new tool, so nothing from an earlier load can affect the result.
        NiKFMToolPtr spTool = new NiKFMTool;
        EXPECT_EQ(LoadBytes(*spTool, Header(k.m_pcLine), CurrentBody()), k.m_uiRC) << k.m_pcLine;
    }
    NiKFMToolPtr spTool = new NiKFMTool;
    // The version number is a good one, but "Versio" breaks the fixed text before it, and that
    // counts as a version error too.
    EXPECT_EQ(LoadBytes(*spTool, ";Duvividi KFM File Versio 2.2.0.0b\n", CurrentBody()),
              unsigned(NiKFMTool::KFM_ERR_FILE_VERSION));
    EXPECT_EQ(spTool->LoadFile("no\\such\\file.kfm"), unsigned(NiKFMTool::KFM_ERR_FILE_IO));
}

TEST(KFMTool, CurrentBinaryForm)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    ASSERT_EQ(LoadBytes(*spTool, Header("2.2.0.0b"), CurrentBody()), 0u);
    // The base path is the folder part of the name given to LoadFile, with its closing backslash.
    EXPECT_STREQ(spTool->GetBasePath(), "data\\animations\\pc\\");
    EXPECT_STREQ(spTool->GetModelPath(), "models\\pc\\pm.nif");
    EXPECT_STREQ(spTool->GetModelRoot(), "Bip01");
    EXPECT_EQ(spTool->GetDefaultSyncTransition()->m_eType, 1u);
    EXPECT_FLOAT_EQ(spTool->GetDefaultNonSyncTransition()->m_fDuration, 0.4f);

    NiKFMTool::Transition* pkBlend = spTool->GetTransition(10, 20);
    ASSERT_NE(pkBlend, nullptr);
    EXPECT_EQ(pkBlend->m_eType, 0u);
    ASSERT_EQ(pkBlend->m_kTextKeyPairs.GetSize(), 1u);
    EXPECT_STREQ(pkBlend->m_kTextKeyPairs.GetAt(0)->m_kStartKey, "end");
    EXPECT_STREQ(pkBlend->m_kTextKeyPairs.GetAt(0)->m_kTargetKey, "start");
    // The destination 30 is unknown: the query gives nothing, the record is there.
    EXPECT_EQ(spTool->GetTransition(10, 30), nullptr);
    // FindTransition returns the stored record without asking whether the destination exists, and
    // that record is the shared default itself, not a copy.
    EXPECT_EQ(spTool->FindTransition(10, 30), spTool->GetDefaultSyncTransition());
    bool bHas = false;
    // The return code and the flag answer different questions: an unknown destination still gives
    // code 0 and a true flag, while an unknown source, 99, is an error.
    EXPECT_EQ(spTool->HasTransition(10, 30, bHas), 0u);
    EXPECT_TRUE(bHas);
    EXPECT_EQ(spTool->HasTransition(99, 30, bHas), unsigned(NiKFMTool::KFM_ERR_SEQUENCE));

    NiKFMTool::Transition* pkChain = spTool->GetTransition(20, 10);
    ASSERT_NE(pkChain, nullptr);
    ASSERT_EQ(pkChain->m_kChainInfo.GetSize(), 1u);
    // The chain keeps its entry for 30 although the file defines no sequence 30, so loading does
    // not require intermediate ids to exist.
    EXPECT_EQ(pkChain->m_kChainInfo.GetAt(0).m_uiSequenceID, 30u);

    NiKFMTool::SequenceGroup* pkGroup = spTool->FindSequenceGroup(7);
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_STREQ(pkGroup->m_kName, "upper");
    ASSERT_EQ(pkGroup->m_kLayers.GetSize(), 1u);
    EXPECT_EQ(pkGroup->m_kLayers.GetAt(0).m_iPriority, 5);
    EXPECT_EQ(pkGroup->m_kLayers.GetAt(0).m_uiSynchronizeSequenceID, 20u);

    NiFixedString kKF = spTool->GetFullKFFilename(20);
    EXPECT_STREQ(kKF, "data\\animations\\pc\\pm_run.kf");
}

TEST(KFMTool, OtherByteOrderIsSwapped)
{
    NifBytes k;
    k.U8(0);
    // Writes the most significant byte first, the reverse of what U32 does in the other bodies.
    auto U32BE = [&k](uint32_t ui) { k.U8(ui >> 24).U8(ui >> 16).U8(ui >> 8).U8(ui); };
    // A string is a four-byte length and then its characters with no terminator; the length has to
    // be swapped as well, or 3 would be read as 0x03000000.
    U32BE(3);
    k.Raw("a.n");
    U32BE(0); // no model root
    U32BE(2);
    U32BE(2);
    U32BE(0x3E800000); // 0.25
    U32BE(0x3E800000);
    U32BE(1);
    // All four bytes differ, so a missing swap shows up as the id 0x04030201.
    U32BE(0x01020304);
    U32BE(4);
    k.Raw("x.kf");
    // Animation index 3, no transitions for this sequence, and then no layer groups.
    U32BE(3);
    U32BE(0);
    U32BE(0);
    NiKFMToolPtr spTool = new NiKFMTool;
    ASSERT_EQ(LoadBytes(*spTool, Header("2.2.0.0b"), k), 0u);
    EXPECT_STREQ(spTool->GetModelPath(), "a.n");
    EXPECT_EQ(spTool->GetModelRoot().Exists(), false);
    ASSERT_NE(spTool->GetSequence(0x01020304), nullptr);
    EXPECT_EQ(spTool->GetSequence(0x01020304)->m_iAnimIndex, 3);
}

TEST(KFMTool, OldBinaryLayouts)
{
    // 1.2.1.0: no endian byte, default paths, no default records, one discarded string per
    // sequence, the first chain entry dropped, no synchronise-to ids.
    NifBytes k;
    // The leading 1 is not a byte order in this version: it says that the two default folders
    // follow, the first for models and the second for sequence files.
    k.U8(1).Str("nif\\").Str("kf\\");
    // The default folder and the name are joined with one backslash: "nif\" and "\pm.nif" give
    // "nif\pm.nif". Sequence 2 below has two leading backslashes and loses both.
    k.Str("\\pm.nif").Str("root");
    k.U32(2);
    k.U32(1).Str("dropped").Str("\\walk.kf").U32(0).U32(1);
    // A chain to 2 with duration 0, no text-key pairs and three entries: 99, 5 and 6, each with
    // its duration. The first is dropped, which leaves two and makes 5 the first.
    k.U32(2).U32(3).F32(0).U32(0).U32(3).U32(99).F32(9).U32(5).F32(-1).U32(6).F32(0.5f);
    k.U32(2).Str("x").Str("\\\\run.kf").U32(0).U32(0);
    // Group 4 has an empty name and one layer, which ends after its three floats.
    k.U32(1).U32(4).U32(0).U32(1).U32(1).U32(2).F32(1).F32(0).F32(0);
    NiKFMToolPtr spTool = new NiKFMTool;
    ASSERT_EQ(LoadBytes(*spTool, Header("1.2.1.0b"), k), 0u);
    EXPECT_STREQ(spTool->GetModelPath(), "nif\\pm.nif");
    EXPECT_STREQ(spTool->GetSequence(1)->m_kFilename, "kf\\walk.kf");
    EXPECT_STREQ(spTool->GetSequence(2)->m_kFilename, "kf\\run.kf");
    NiKFMTool::Transition* pkChain = spTool->GetTransition(1, 2);
    ASSERT_NE(pkChain, nullptr);
    ASSERT_EQ(pkChain->m_kChainInfo.GetSize(), 2u);
    EXPECT_EQ(pkChain->m_kChainInfo.GetAt(0).m_uiSequenceID, 5u);
    // A layer with no synchronise-to id in the file gets the marker 0xFFFFFFFE, so it cannot be
    // mistaken for a layer tied to sequence 0.
    EXPECT_EQ(spTool->FindSequenceGroup(4)->m_kLayers.GetAt(0).m_uiSynchronizeSequenceID, 0xFFFFFFFEu);
    // The defaults were not in the file.
    EXPECT_FLOAT_EQ(spTool->GetDefaultSyncTransition()->m_fDuration, 0.25f);
}

// Files that end early, hold overlong strings or counts beyond the bytes left, a transition of
// an unknown type, or a byte order the engine refuses.
TEST(KFMTool, MalformedBinaryFiles)
{
    NifBytes kFull = CurrentBody();
    struct Case
    {
        const char* m_pcName;
        std::function<NifBytes()> m_kMake;
        unsigned int m_uiRC;
    } akCases[] = {
        {"ends early",
         [&] {
             NifBytes k = kFull;
             // Three of the four bytes of the last synchronise-to id go, so everything before it
             // is still complete and only the final read runs short.
             for (int i = 0; i < 3; i++)
                 k.Bytes().pop_back();
             return k;
         },
         NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"no body", [] { return NifBytes(); }, NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"string over 1023 bytes",
         [] {
             NifBytes k;
             // The rest of this body matches the 1023-byte case below, which loads, so one
             // character of length alone decides between failure and success.
             k.U8(1).Str(std::string(1024, 'a')).Str("r").U32(0).U32(0).F32(0).F32(0).U32(0).U32(0);
             return k;
         },
         NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"string of 1023 bytes",
         [] {
             NifBytes k;
             k.U8(1).Str(std::string(1023, 'a')).Str("r").U32(0).U32(0).F32(0).F32(0).U32(0).U32(0);
             return k;
         },
         NiKFMTool::KFM_SUCCESS},
        {"string longer than the file",
         [] {
             NifBytes k;
             // The length claims 500 bytes where only three follow.
             k.U8(1).U32(500).Raw("abc");
             return k;
         },
         NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"sequence count beyond the bytes left",
         [] {
             NifBytes k;
             // The count asks for 268435456 sequences and no bytes follow it, so the load has to
             // fail on the count rather than trust it for the size of its work.
             k.U8(1).Str("m").Str("r").U32(0).U32(0).F32(0).F32(0).U32(0x10000000);
             return k;
         },
         NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"transition type 6",
         [] {
             NifBytes k;
             k.U8(1).Str("m").Str("r").U32(0).U32(0).F32(0).F32(0).U32(1);
             // The record is complete, with a duration and both counts at zero, and the group
             // count follows. Only the type value can make this load fail.
             k.U32(1).Str("a.kf").U32(0).U32(1).U32(2).U32(6).F32(0).U32(0).U32(0).U32(0);
             return k;
         },
         NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"default record type 9",
         [] {
             NifBytes k;
             // The types in the two default records are checked as well, even when no sequence
             // uses those records.
             k.U8(1).Str("m").Str("r").U32(9).U32(0).F32(0).F32(0).U32(0).U32(0);
             return k;
         },
         NiKFMTool::KFM_ERR_FILE_FORMAT},
        {"layer count beyond the bytes left",
         [] {
             NifBytes k;
             // The group claims two layers, but a single four-byte number is left, less than even
             // one layer needs.
             k.U8(1).Str("m").Str("r").U32(0).U32(0).F32(0).F32(0).U32(0).U32(1).U32(1).Str("g").U32(2).U32(1);
             return k;
         },
         NiKFMTool::KFM_ERR_FILE_FORMAT},
    };
    for (const Case& k : akCases)
    {
        NiKFMToolPtr spTool = new NiKFMTool;
        EXPECT_EQ(LoadBytes(*spTool, Header("2.2.0.0b"), k.m_kMake()), k.m_uiRC) << k.m_pcName;
    }
}

TEST(KFMTool, NamesOutsideTheDataFoldersAreNoFiles)
{
    NifBytes k;
    // A model path that climbs out with ".." is dropped while the load itself still succeeds, so
    // the rest of the set stays usable.
    k.U8(1).Str("..\\..\\etc\\model.nif").Str("r").U32(0).U32(0).F32(0).F32(0);
    k.U32(4);
    // Sequences 1 to 3 name a drive, a root folder and a path that climbs with "..". Sequence 4
    // only has a file name that begins with two dots, which is not a parent step, so it must be
    // kept.
    k.U32(1).Str("C:\\kf\\a.kf").U32(0).U32(0);
    k.U32(2).Str("\\kf\\b.kf").U32(0).U32(0);
    k.U32(3).Str("kf\\..\\..\\c.kf").U32(0).U32(0);
    k.U32(4).Str("kf\\..d.kf").U32(0).U32(0);
    k.U32(0);
    NiKFMToolPtr spTool = new NiKFMTool;
    ASSERT_EQ(LoadBytes(*spTool, Header("2.2.0.0b"), k), 0u);
    EXPECT_FALSE(spTool->GetModelPath().Exists());
    EXPECT_FALSE(spTool->GetFullModelPath().Exists());
    for (uint32_t ui : {1u, 2u, 3u})
    {
        // The sequence is still there under its id; only its file name is empty, and the full name
        // is then empty too.
        ASSERT_NE(spTool->GetSequence(ui), nullptr);
        EXPECT_FALSE(spTool->GetSequence(ui)->m_kFilename.Exists()) << ui;
        EXPECT_FALSE(spTool->GetFullKFFilename(ui).Exists()) << ui;
    }
    EXPECT_STREQ(spTool->GetSequence(4)->m_kFilename, "kf\\..d.kf");
}

TEST(KFMTool, DefaultRecordsAreShared)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    spTool->AddSequence(1, "a.kf", 0);
    spTool->AddSequence(2, "b.kf", 0);
    spTool->AddSequence(3, "c.kf", 0);
    // The 9.0 is ignored for a default type: the sequence is pointed at the shared record, whose
    // duration stays 0.25 for everyone else who uses it.
    EXPECT_EQ(spTool->AddTransition(1, 2, NiKFMTool::TYPE_DEFAULT_SYNC, 9.0f), 0u);
    EXPECT_EQ(spTool->AddTransition(3, 2, NiKFMTool::TYPE_DEFAULT_SYNC, 9.0f), 0u);
    EXPECT_EQ(spTool->GetTransition(1, 2), spTool->GetDefaultSyncTransition());
    EXPECT_EQ(spTool->GetTransition(3, 2), spTool->GetDefaultSyncTransition());
    EXPECT_FLOAT_EQ(spTool->GetDefaultSyncTransition()->m_fDuration, 0.25f);
    spTool->AddSequence(1, "a2.kf", 0); // replaces sequence 1 and deletes its records
    EXPECT_EQ(spTool->GetTransition(1, 2), nullptr);
    // Deleting the records of sequence 1 must not free the default record, since 3 -> 2 still
    // points at it.
    EXPECT_EQ(spTool->GetTransition(3, 2), spTool->GetDefaultSyncTransition());
    EXPECT_EQ(spTool->AddTransition(3, 2, NiKFMTool::TYPE_BLEND, 0.5f), 0u); // replaces the shared one
    // Replacing 3 -> 2 with a blend gives that pair a record of its own. If the blend were written
    // into the old record, the default would turn into type 0 here.
    EXPECT_EQ(spTool->GetDefaultSyncTransition()->m_eType, 1u);
    EXPECT_EQ(spTool->AddTransition(9, 2, 0, 0.5f), unsigned(NiKFMTool::KFM_ERR_SEQUENCE));
}

TEST(KFMTool, EditingResults)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    spTool->AddSequence(1, "a.kf", 0);
    spTool->AddSequence(2, "b.kf", 0);
    spTool->AddTransition(1, 2, NiKFMTool::TYPE_MORPH, 0.5f);
    // The three errors come from three separate checks: sequence 5 is unknown, 2 -> 1 has no
    // transition, and 1 -> 2 is a morph, which takes no text keys and no chain entries.
    EXPECT_EQ(spTool->AddTextKeyPair(5, 2, "a", "b"), unsigned(NiKFMTool::KFM_ERR_SEQUENCE));
    EXPECT_EQ(spTool->AddTextKeyPair(2, 1, "a", "b"), unsigned(NiKFMTool::KFM_ERR_TRANSITION));
    EXPECT_EQ(spTool->AddTextKeyPair(1, 2, "a", "b"), unsigned(NiKFMTool::KFM_ERR_TRANSITION_TYPE));
    EXPECT_EQ(spTool->AddIntermediateAnim(1, 2, 3, 1.0f), unsigned(NiKFMTool::KFM_ERR_TRANSITION_TYPE));
    // Adding 1 -> 2 again replaces the morph, so the next calls get past the type check and reach
    // the check on the keys.
    spTool->AddTransition(1, 2, NiKFMTool::TYPE_BLEND, 0.5f);
    EXPECT_EQ(spTool->AddTextKeyPair(1, 2, NiFixedString(), NiFixedString()),
              unsigned(NiKFMTool::KFM_ERR_NULL_TEXT_KEYS));
    // One missing key is accepted; the pair is refused only when both are missing.
    EXPECT_EQ(spTool->AddTextKeyPair(1, 2, NiFixedString(), "start"), 0u);
    // Sequence 1 exists, but group 4 was never added, and adding a layer does not create it.
    EXPECT_EQ(spTool->AddSequenceToGroup(4, 1, 0, 1, 0, 0, 0), unsigned(NiKFMTool::KFM_ERR_SEQUENCEGROUP));

    // The outputs start with junk values to show that an empty set still writes both: a null
    // pointer and a count of 0.
    uint32_t* puiIDs = reinterpret_cast<uint32_t*>(1);
    unsigned int uiCount = 9;
    NiKFMToolPtr spEmpty = new NiKFMTool;
    spEmpty->GetSequenceIDs(puiIDs, uiCount);
    EXPECT_EQ(puiIDs, nullptr);
    EXPECT_EQ(uiCount, 0u);
    spTool->AddSequence(38, "c.kf", 0); // same bucket as 1, inserted later: visited first
    // The ids come in the order of the table's buckets, not sorted and not in the order they were
    // added, so callers cannot rely on either.
    spTool->GetSequenceIDs(puiIDs, uiCount);
    ASSERT_EQ(uiCount, 3u);
    EXPECT_EQ(puiIDs[0], 38u);
    EXPECT_EQ(puiIDs[1], 1u);
    EXPECT_EQ(puiIDs[2], 2u);
    // The id array belongs to the caller, who frees it with NiMemFree.
    NiMemFree(puiIDs);
}

TEST(KFMTool, ChainLimit)
{
    // 1 -> 2 is a chain through 3; 3 -> 3 is a chain into itself, which expands until the
    // limit, so entries that lead through it are refused and the chain stays as it was.
    NiKFMToolPtr spTool = new NiKFMTool;
    for (uint32_t ui = 1; ui <= 3; ui++)
        spTool->AddSequence(ui, "x.kf", 0);
    spTool->AddTransition(1, 2, NiKFMTool::TYPE_CHAIN, 0);
    EXPECT_EQ(spTool->AddIntermediateAnim(1, 2, 3, -1.0f), 0u);
    NiTPrimitiveSet<uint32_t> kIDs;
    // The expansion includes both ends: 1, 3, 2. The intermediate sequence is therefore at index
    // 1.
    spTool->ExpandChain(1, 2, kIDs);
    ASSERT_EQ(kIDs.GetSize(), 3u);
    EXPECT_EQ(kIDs.GetAt(1), 3u);

    // A chain of 998 entries expands to 1000 ids; one more is refused.
    spTool->AddTransition(2, 1, NiKFMTool::TYPE_CHAIN, 0);
    // The two ends count towards the limit, so 998 + 2 = 1000. The same id is used each time, and
    // repeats are counted, not merged.
    for (unsigned int i = 0; i < 998; i++)
        ASSERT_EQ(spTool->AddIntermediateAnim(2, 1, 3, -1.0f), 0u) << i;
    EXPECT_EQ(spTool->AddIntermediateAnim(2, 1, 3, -1.0f), unsigned(NiKFMTool::KFM_ERR_CHAIN_SEQUENCE));
    // The refused entry must not stay behind in the chain: the count is still 998, and the chain
    // is still valid.
    EXPECT_EQ(spTool->GetTransition(2, 1)->m_kChainInfo.GetSize(), 998u);
    EXPECT_TRUE(spTool->IsValidChain(2, 1));

    // This comes last because the 2 -> 1 chain repeats 3 and so passes through 3 -> 3 itself;
    // making that pair a chain earlier would have got those entries refused.
    spTool->AddTransition(3, 3, NiKFMTool::TYPE_CHAIN, 0);
    EXPECT_EQ(spTool->AddIntermediateAnim(3, 3, 3, -1.0f), unsigned(NiKFMTool::KFM_ERR_CHAIN_SEQUENCE));
}

TEST(KFMTool, FullFileNames)
{
    NiKFMToolPtr spTool = new NiKFMTool("data\\anim\\");
    spTool->AddSequence(1, "C:\\abs\\a.kf", 0);
    spTool->AddSequence(2, "\\root\\b.kf", 0);
    spTool->AddSequence(3, "sub\\c.kf", 0);
    spTool->AddSequence(4, NiFixedString(), 0);
    // Names given through AddSequence may have a drive or a leading backslash and are then used as
    // they are, without the base path. The refusal of such names in the test above applies to
    // names read from a file.
    EXPECT_STREQ(spTool->GetFullKFFilename(1), "C:\\abs\\a.kf");
    EXPECT_STREQ(spTool->GetFullKFFilename(2), "\\root\\b.kf");
    EXPECT_STREQ(spTool->GetFullKFFilename(3), "data\\anim\\sub\\c.kf");
    EXPECT_FALSE(spTool->GetFullKFFilename(4).Exists());
    EXPECT_FALSE(spTool->GetFullKFFilename(5).Exists());
    spTool->SetModelPath("m\\body.nif");
    EXPECT_STREQ(spTool->GetFullModelPath(), "data\\anim\\m\\body.nif");
    // Long names are not cut at 260 characters.
    std::string kLong(300, 'x');
    spTool->AddSequence(6, (kLong + ".kf").c_str(), 0);
    // 303 is the 300 letters plus ".kf"; with the ten characters of the base path the full name
    // has 313.
    EXPECT_EQ(strlen(spTool->GetFullKFFilename(6)), strlen("data\\anim\\") + 303);
}

// Fields are separated by #, and the doubled # after "run" counts as a single separator. Tabs
// before a keyword are skipped, and nothing after END_KFM_FILE is read. In the layer group,
// "2#1#3#2#-1" is a count of two followed by pairs of sequence and priority: 1 with 3, and 2 with
// -1.
const char g_acTextFile[] =
    ";Duvividi KFM File Version 1.1.0.0\n"
    "; a comment\n"
    "\n"
    "DEFAULTPATHS#1\n"
    "DEFAULTNIFPATH#models\\\n"
    "DEFAULTKFPATH#kf\\\n"
    "MODEL#pm.nif#Bip01\n"
    "ANIMATION#EVENTCODE 1#walk#walk.kf#INDEX 0\n"
    "\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 0.5#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 2#end#start#NULL#NULL\n"
    "\tTRANSITION#EVENTCODE 3#TYPE MORPH#DURATION 0.25#INTERMEDIATEANIMS 1#2#TEXTKEYPAIRS 0\n"
    "ANIMATION#EVENTCODE 2#run##run.kf#INDEX 1\n"
    "\tTRANSITION#EVENTCODE 3#TYPE BLEND#DURATION 0.1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#end#NULL\n"
    "ANIMATION#EVENTCODE 3#idle#NULL#INDEX 2\n"
    "LAYERGROUP#GROUPID 5#arms#LAYERS 2#1#3#2#-1\n"
    "END_KFM_FILE\n"
    "garbage after the end\n";

TEST(KFMTool, TextForm)
{
    std::string k = g_acTextFile;
    NiMemStream kStream(k.data(), static_cast<unsigned int>(k.size()));
    NiKFMToolPtr spTool = new NiKFMTool;
    ASSERT_EQ(spTool->LoadFile(kStream, static_cast<unsigned int>(k.size()), "pc/pm.kfm"), 0u);
    // The forward slash in the given name becomes a backslash in the base path.
    EXPECT_STREQ(spTool->GetBasePath(), "pc\\");
    EXPECT_STREQ(spTool->GetModelPath(), "models\\pm.nif");
    EXPECT_STREQ(spTool->GetSequence(1)->m_kFilename, "kf\\walk.kf");
    EXPECT_EQ(spTool->GetSequence(2)->m_iAnimIndex, 1);
    // The word NULL as a file name means that there is none, so the default folder is not put in
    // front of it either.
    EXPECT_FALSE(spTool->GetSequence(3)->m_kFilename.Exists());
    NiKFMTool::Transition* pkBlend = spTool->GetTransition(1, 2);
    ASSERT_NE(pkBlend, nullptr);
    EXPECT_EQ(pkBlend->m_kTextKeyPairs.GetSize(), 1u); // the all-"NULL" pair is left out
    NiKFMTool::Transition* pkChain = spTool->GetTransition(1, 3);
    ASSERT_NE(pkChain, nullptr);
    // The line says MORPH, but it lists one intermediate animation, and that turns the transition
    // into a chain.
    EXPECT_EQ(pkChain->m_eType, unsigned(NiKFMTool::TYPE_CHAIN));
    ASSERT_EQ(pkChain->m_kChainInfo.GetSize(), 1u);
    // 2 -> 3 blends at "end" with one pair: the intermediate run takes no time of its own.
    EXPECT_EQ(pkChain->m_kChainInfo.GetAt(0).m_fDuration, 0.0f);
    NiKFMTool::SequenceGroup* pkGroup = spTool->FindSequenceGroup(5);
    ASSERT_NE(pkGroup, nullptr);
    ASSERT_EQ(pkGroup->m_kLayers.GetSize(), 2u);
    EXPECT_EQ(pkGroup->m_kLayers.GetAt(1).m_iPriority, -1);
    EXPECT_EQ(pkGroup->m_kLayers.GetAt(1).m_uiSynchronizeSequenceID, 0xFFFFFFFEu);
}

TEST(KFMTool, MalformedTextLines)
{
    // Every entry breaks one rule: an unknown keyword, a missing field, a number with trailing
    // letters, one too large for 32 bits or absent, an unknown type, a duration that is not a
    // number, counts larger than the fields that follow, and a default sequence folder where the
    // model folder has to come first.
    const char* apcLines[] = {
        "BOGUS#1\n",
        "MODEL#only.nif\n",
        "ANIMATION#EVENTCODE 1x#a#a.kf#INDEX 0\n",
        "ANIMATION#EVENTCODE 1#a#a.kf#INDEX 99999999999\n",
        "ANIMATION#EVENTCODE#a#a.kf#INDEX 0\n",
        "ANIMATION#EVENTCODE 1#a#a.kf#INDEX 0\n\tTRANSITION#EVENTCODE 2#TYPE FADE#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
        "ANIMATION#EVENTCODE 1#a#a.kf#INDEX 0\n\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION nan#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
        "ANIMATION#EVENTCODE 1#a#a.kf#INDEX 0\n\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 4000000000#TEXTKEYPAIRS 0\n",
        "ANIMATION#EVENTCODE 1#a#a.kf#INDEX 0\n\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#end\n",
        "LAYERGROUP#GROUPID 1#g#LAYERS 3#1#1\n",
        "DEFAULTPATHS#1\nDEFAULTKFPATH#x\n",
    };
    for (const char* pcLines : apcLines)
    {
        std::string k = std::string(";Duvividi KFM File Version 1.1.0.0\n") + pcLines;
        NiMemStream kStream(k.data(), static_cast<unsigned int>(k.size()));
        NiKFMToolPtr spTool = new NiKFMTool;
        EXPECT_EQ(spTool->LoadFile(kStream, static_cast<unsigned int>(k.size()), "a.kfm"),
                  unsigned(NiKFMTool::KFM_ERR_FILE_FORMAT))
            << pcLines;
    }
}

TEST(KFMTool, LoadsFromDisk)
{
    std::filesystem::path kDir = std::filesystem::temp_directory_path() / "kfm_tool_test";
    std::filesystem::create_directories(kDir);
    std::filesystem::path kFile = kDir / "pm.kfm";
    {
        // The inner scope closes the stream, so all bytes are on disk before LoadFile opens the
        // file. Binary mode keeps the newline and the body bytes from being translated.
        std::ofstream kOut(kFile, std::ios::binary);
        NifBytes kBody = CurrentBody();
        kOut << Header("2.2.0.0b");
        kOut.write(kBody.Data(), kBody.Size());
    }
    NiKFMToolPtr spTool = new NiKFMTool;
    ASSERT_EQ(spTool->LoadFile(kFile.string().c_str()), 0u);
    EXPECT_EQ(spTool->GetNumSequences(), 2u);
    std::string kBase = kDir.string() + "/";
    // The base path is reported with backslashes on every platform, so the expected text is
    // converted the same way before comparing.
    for (char& c : kBase)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(std::string(spTool->GetBasePath()), kBase);
    std::filesystem::remove_all(kDir);
}
} // namespace
