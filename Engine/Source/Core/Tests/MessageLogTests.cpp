/*
 * Checks that messages written through short-lived FMessageLog objects land in one shared
 * FMessageLogStore, grouped by listing name. From a single call a message is recorded, announced
 * to listeners and, unless suppressed, written to the output log. The store outlives each test, so
 * the fixture empties it on both sides of every test.
 */
#include "Logging/MessageLog.h"
#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

namespace
{
class MessageLogTest : public ::testing::Test
{
protected:
	void SetUp() override { FMessageLogStore::Get().ClearAll(); }
	void TearDown() override { FMessageLogStore::Get().ClearAll(); }
};
} // namespace

TEST_F(MessageLogTest, ListingsKeepTheirMessagesInOrder)
{
	FMessageLog Core("NorvaSettingsCore");
	Core.Error(FText::FromString("Bad value"));
	Core.Warning(FText::FromString("Clamped"));
	// Written between two Core messages to show that listings neither mix nor disturb each other's
	// order.
	FMessageLog("OtherListing").Info(FText::FromString("Elsewhere"));
	Core.Info(FText::FromString("Loaded"));
	// Notify must not add a message of its own; the count below stays at three.
	Core.Notify();

	const TArray<TSharedRef<FTokenizedMessage>> Messages = FMessageLogStore::Get().GetMessages("NorvaSettingsCore");
	ASSERT_EQ(Messages.size(), 3u);
	EXPECT_EQ(Messages[0]->GetSeverity(), EMessageSeverity::Error);
	EXPECT_EQ(Messages[0]->ToText().ToString(), "Bad value");
	EXPECT_EQ(Messages[1]->GetSeverity(), EMessageSeverity::Warning);
	EXPECT_EQ(Messages[2]->GetSeverity(), EMessageSeverity::Info);
	// The count covers the given severity and worse ones: the error and the warning make 2, and
	// the info message is left out.
	EXPECT_EQ(Core.NumMessages(EMessageSeverity::Warning), 2);
	EXPECT_EQ(Core.NumMessages(EMessageSeverity::Error), 1);
	EXPECT_EQ(FMessageLogStore::Get().GetMessages("otherlisting").size(), 1u); // listing names ignore case like any FName

	FMessageLogStore::Get().Clear("NorvaSettingsCore");
	EXPECT_TRUE(FMessageLogStore::Get().GetMessages("NorvaSettingsCore").empty());
	EXPECT_EQ(FMessageLogStore::Get().GetMessages("OtherListing").size(), 1u);
	// Asking for a listing that was never written gives an empty array, not a failure.
	EXPECT_TRUE(FMessageLogStore::Get().GetMessages("NeverUsed").empty());
}

TEST_F(MessageLogTest, MessagesReachTheOutputLogAndListeners)
{
	// The capture has to exist before the first message, or its lines would be missed.
	FScopedOutputDeviceCapture Capture;
	TArray<std::pair<FName, std::string>> Seen;
	// The lambda holds Seen by reference while the store lives on after the test, so the handle is
	// kept and removed before Seen is destroyed.
	const FDelegateHandle Handle = FMessageLogStore::Get().OnMessageAdded().AddLambda(
		[&Seen](const FName& Listing, const TSharedRef<FTokenizedMessage>& Message) { Seen.emplace_back(Listing, Message->ToText().ToString()); });

	FMessageLog Log("NorvaSettingsCore");
	Log.Error(FText::FromString("E1"));
	Log.Warning(FText::FromString("W1"));
	Log.Info(FText::FromString("I1"));
	// Suppression is set on this temporary object, and the call chains straight into Error.
	FMessageLog("NorvaSettingsCore").SuppressLoggingToOutputLog().Error(FText::FromString("Quiet"));
	FMessageLogStore::Get().OnMessageAdded().Remove(Handle);

	const std::vector<FRecordingOutputDevice::FLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.size(), 3u);
	EXPECT_EQ(Lines[0].Text, "E1");
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_EQ(Lines[0].Category, FName("NorvaSettingsCore"));
	EXPECT_EQ(Lines[1].Verbosity, ELogVerbosity::Warning);
	// Info has no output verbosity of the same name here and arrives as Log.
	EXPECT_EQ(Lines[2].Verbosity, ELogVerbosity::Log);

	ASSERT_EQ(Seen.size(), 4u); // a suppressed message is still recorded and announced
	EXPECT_EQ(Seen[3].first, FName("NorvaSettingsCore"));
	EXPECT_EQ(Seen[3].second, "Quiet");
	// Without a severity the count takes in the whole listing, including the suppressed message.
	EXPECT_EQ(FMessageLogStore::Get().NumMessages("NorvaSettingsCore"), 4);
}
