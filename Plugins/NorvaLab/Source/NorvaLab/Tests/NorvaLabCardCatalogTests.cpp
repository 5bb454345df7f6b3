/*
 * Checks the card catalog's functions on plain arrays, then the event subsystem that gathers
 * cards, hints and notes from the sources of registered products. The fixture starts an engine
 * loop, takes the subsystem from its game instance and counts the change broadcasts it relays.
 * Product registration drives the rest: sources are made when asked for, dropped when the product
 * list changes and made again later. The test sources share one static log that also holds answers
 * they give, so it is reset around each case.
 */
#include "Events/NorvaLabCardSource.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "NorvaLabTestTypes.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "HAL/PlatformTime.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(NorvaLabCardCatalog, ACardForTheSameMemberIsReplacedInPlace)
{
	TArray<FNorvaLabCard> Catalog;
	// Owner and member together identify a card. The list grows to OnChanged, Apply, and the third
	// call overwrites index 0 instead of appending, so the count stays 2 although the kind differs
	// as well.
	NorvaLabCardCatalog::AddCard(Catalog, FNorvaLabCard("Settings", "OnChanged", ENorvaLabCardKind::Event, INVTEXT("Old"), INVTEXT("Old"), INVTEXT("Old"),
											  INVTEXT("Old"), TEXT("Old()"), {}));
	NorvaLabCardCatalog::AddCard(Catalog, FNorvaLabCard("Settings", "Apply", ENorvaLabCardKind::Call, INVTEXT("Apply"), FText(), FText(), FText(), TEXT(""), {}));
	TArray<FNorvaLabCardPin> Pins;
	Pins.Add(FNorvaLabCardPin("bDone", ENorvaLabPinFamily::Boolean, false, INVTEXT("Done")));
	NorvaLabCardCatalog::AddCard(Catalog, FNorvaLabCard("Settings", "OnChanged", ENorvaLabCardKind::Pure, INVTEXT("New"), INVTEXT("Cat"), INVTEXT("Tip"),
											  INVTEXT("Way"), TEXT("New()"), MoveTemp(Pins)));
	ASSERT_EQ(Catalog.Num(), 2);
	const FNorvaLabCard& Card = Catalog[0];
	EXPECT_EQ(Card.Member, FName("OnChanged")) << "kept its place";
	EXPECT_EQ(Card.Kind, ENorvaLabCardKind::Pure);
	EXPECT_EQ(Card.Title.ToString(), "New");
	EXPECT_EQ(Card.Category.ToString(), "Cat");
	EXPECT_EQ(Card.Tooltip.ToString(), "Tip");
	EXPECT_EQ(Card.Way.ToString(), "Way");
	EXPECT_EQ(Card.CppLine, "New()");
	// This has to be an assert because the next line dereferences the pin, and FindPin answers
	// null for a name the card lacks, as with Other.
	ASSERT_TRUE(Card.FindPin("bDone"));
	EXPECT_EQ(Card.FindPin("bDone")->Description.ToString(), "Done");
	EXPECT_FALSE(Card.FindPin("Other"));
}

TEST(NorvaLabCardCatalog, FamilyTextsAndDisplayNames)
{
	// The value 200 lies outside the named families and still has to give a text, the same one as
	// Delegate.
	const struct
	{
		ENorvaLabPinFamily Family;
		const char* Text;
	} Families[] = {
		{ENorvaLabPinFamily::Exec, "Execution"},
		{ENorvaLabPinFamily::Boolean, "Boolean"},
		{ENorvaLabPinFamily::Float, "Float"},
		{ENorvaLabPinFamily::Struct, "Structure"},
		{ENorvaLabPinFamily::Delegate, "Delegate"},
		{ENorvaLabPinFamily(200), "Delegate"},
	};
	for (const auto& Case : Families)
	{
		EXPECT_EQ(NorvaLabCardCatalog::GetPinFamilyText(Case.Family).ToString(), Case.Text) << int32(Case.Family);
	}
	// A leading b is dropped only before a capital: bDone becomes Done, while bad keeps its letter
	// and becomes Bad, and a lone b becomes B. Inner capitals start a new word.
	const struct
	{
		const char* Name;
		const char* Display;
	} Names[] = {{"bDone", "Done"}, {"b", "B"}, {"bad", "Bad"}, {"OnSettingChanged", "On Setting Changed"}, {"X", "X"}};
	for (const auto& Case : Names)
	{
		EXPECT_EQ(NorvaLabCardCatalog::GetPinDisplayName(Case.Name).ToString(), Case.Display) << Case.Name;
	}
}

class NorvaLabCardSourceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The log outlives a case, so it is emptied before the engine starts and can add to its
		// counts.
		FNorvaLabTestSourceLog::Get() = FNorvaLabTestSourceLog();
		ASSERT_TRUE(Loop.Init());
		Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
		ASSERT_TRUE(Events);
		Changes = Events->OnCardsChanged.AddLambda([this] { ++CardsChanged; });
	}
	void TearDown() override
	{
		// Products go before the engine exits, while the subsystem is still there to react. A case
		// may have unregistered one of them already, so a second removal has to be accepted.
		for (UClass* Product : Registered)
		{
			NorvaLab::UnregisterProduct(Product);
		}
		Loop.Exit();
		FNorvaLabTestSourceLog::Get() = FNorvaLabTestSourceLog();
	}
	void Register(UClass* Product)
	{
		Registered.Add(Product);
		NorvaLab::RegisterProduct(Product);
	}

	FScopedTestClock Clock;
	FEngineLoop Loop;
	UNorvaLabEventSubsystem* Events = nullptr;
	TArray<UClass*> Registered;
	FDelegateHandle Changes;
	int32 CardsChanged = 0;
};

TEST_F(NorvaLabCardSourceTest, WithoutSourcesQuestionsGiveTheirNoAnswerForms)
{
	// Neither a product without a source nor one whose source class is abstract may add an entry,
	// since an abstract class cannot be instantiated.
	Register(UNorvaLabTestProductWithoutSource::StaticClass());
	Register(UNorvaLabTestProductWithAbstractSource::StaticClass());
	EXPECT_TRUE(Events->GetCardSources().IsEmpty());
	EXPECT_EQ(Events->GetEventsHint().ToString(), "Make a change to see the event it fires.");
	EXPECT_EQ(Events->GetValueHint().ToString(), "Focus an item to see the value it reads.");
	EXPECT_EQ(Events->FindCard("Settings", "OnChanged"), nullptr);
	FNorvaLabEventRecord Record;
	// No card explains this record, so its title falls back to the member's display form: bDone
	// gives Done.
	Record.Member = "bDone";
	EXPECT_EQ(Events->GetRecordTitle(Record).ToString(), "Done");
	FNorvaLabCardNotes Notes;
	EXPECT_FALSE(Events->GetEventNotes(Record, Notes));
	FNorvaLabValueNode Node;
	EXPECT_FALSE(Events->GetValueNode(Loop.GetFirstLocalPlayer(), Node));
	EXPECT_TRUE(Node.bLive);
}

TEST_F(NorvaLabCardSourceTest, SourcesAreMadeOnceAskedInOrderAndRemadeAfterAProductChange)
{
	UNorvaLabTestFirer* PlayerThing = NewObject<UNorvaLabTestFirer>(Loop.GetFirstLocalPlayer());
	FNorvaLabTestSourceLog::Get().PlayerObjects = {PlayerThing};
	Register(UNorvaLabTestProductA::StaticClass());
	Register(UNorvaLabTestProductB::StaticClass());

	ASSERT_EQ(Events->GetCardSources().Num(), 2);
	EXPECT_EQ(Events->GetCardSources().Num(), 2) << "made once";
	EXPECT_EQ(FNorvaLabTestSourceLog::Get().Starts, 1);

	// Both sources explain the same member: the later one's texts, in the first one's place.
	const FNorvaLabCard* Changed = Events->FindCard("Settings", "OnChanged");
	ASSERT_TRUE(Changed);
	EXPECT_EQ(Changed->Title.ToString(), "Changed (B)");
	FNorvaLabEventRecord Record;
	Record.Owner = "Settings";
	Record.Member = "OnChanged";
	EXPECT_EQ(Events->GetRecordTitle(Record).ToString(), "Changed (B)");
	Record.Member = "Untitled";
	EXPECT_EQ(Events->GetRecordTitle(Record).ToString(), "Untitled") << "a card without a title gives the member's display form";

	// Hints: the first non-empty answer; notes: the first source that answers.
	EXPECT_EQ(Events->GetEventsHint().ToString(), "Make a change to see the event it fires.");
	FNorvaLabTestSourceLog::Get().EventsHintB = INVTEXT("From B");
	EXPECT_EQ(Events->GetEventsHint().ToString(), "From B") << "an empty hint is passed over";
	FNorvaLabTestSourceLog::Get().EventsHintA = INVTEXT("From A");
	EXPECT_EQ(Events->GetEventsHint().ToString(), "From A");
	FNorvaLabCardNotes Notes;
	EXPECT_TRUE(Events->GetEventNotes(Record, Notes));
	EXPECT_EQ(Notes.WhatHappened.ToString(), "Untitled");

	// A source's change is relayed.
	Events->GetCardSources()[0]->OnCardsChanged.Broadcast();
	EXPECT_EQ(CardsChanged, 1);

	// The players' objects are watched with their index.
	Events->AddPlayerObjects(Loop.GetFirstLocalPlayer());
	EXPECT_TRUE(Events->IsWatched(PlayerThing));

	// A product change stops the sources and empties the catalog; the next tick watches the players' objects again.
	UNorvaLabCardSource* OldSource = Events->GetCardSources()[0];
	// Unwatched by hand first, so that a later true from IsWatched can come only from the tick
	// after the product change.
	Events->Unwatch(PlayerThing);
	NorvaLab::UnregisterProduct(UNorvaLabTestProductB::StaticClass());
	EXPECT_EQ(FNorvaLabTestSourceLog::Get().Stops, 1);
	OldSource->OnCardsChanged.Broadcast();
	EXPECT_EQ(CardsChanged, 1) << "the stopped source is no longer relayed";
	EXPECT_FALSE(Events->IsWatched(PlayerThing));
	// Watching again is put off to the core ticker, and a step of zero seconds is enough to run
	// it.
	FTSTicker::GetCoreTicker().Tick(0.f);
	EXPECT_TRUE(Events->IsWatched(PlayerThing));
	EXPECT_EQ(Events->GetCardSources().Num(), 1);
	// The second start shows that the remaining product's source was made anew, not kept.
	EXPECT_EQ(FNorvaLabTestSourceLog::Get().Starts, 2);
	EXPECT_EQ(Events->FindCard("Settings", "OnChanged")->Title.ToString(), "Changed (A)") << "the catalog was filled again";
	EXPECT_EQ(Events->FindCard("Settings", "Untitled"), nullptr);
}
