/*
 * Lets a test decide what a product tells the event graph by writing to one shared log. The
 * product hands out the log's chapters and names the card source class; the card source reads the
 * log's subject and notes each time it is asked. A test therefore fills the log before the step
 * that makes the engine ask, such as recording an event or starting a chapter.
 */
#pragma once
// A test product for the event graph: its card source explains the events
// of a subject object that it names for every player, with notes a test
// sets, and it offers one chapter whose only step has a note.

#include "CoreMinimal.h"
#include "Events/NorvaLabCardSource.h"
#include "GameplayTagContainer.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Products/NorvaLabProduct.h"
#include "UObject/Object.h"
#include "EventGraphTestTypes.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FGraphTestOnValueApplied, FGameplayTag, Setting, const FString&, Value, bool, bSaved);

/** What the test product says, process-wide; the fixture resets it. */
struct FGraphTestLog
{
	static FGraphTestLog& Get()
	{
		static FGraphTestLog Log;
		return Log;
	}
	FNorvaLabCardNotes Notes;
	// A raw pointer that garbage collection does not see, so the test must keep the subject alive;
	// while it is null, AddPlayerObjects adds nothing.
	UObject* Subject = nullptr;
	TArray<UNorvaLabGuideChapter*> Chapters;
};

UCLASS()
class UGraphTestSubject : public UObject
{
	GENERATED_BODY()

public:
	// The screenshot test broadcasts this and expects three pins on the card, the first holding
	// the tag.
	UPROPERTY(BlueprintAssignable)
	FGraphTestOnValueApplied OnValueApplied;
};

UCLASS()
class UGraphTestCardSource : public UNorvaLabCardSource
{
	GENERATED_BODY()

public:
	void AddPlayerObjects(ULocalPlayer*, TArray<UObject*>& OutObjects) override
	{
		if (FGraphTestLog::Get().Subject)
		{
			OutObjects.Add(FGraphTestLog::Get().Subject);
		}
	}
	void AddCards(TArray<FNorvaLabCard>& Catalog) override
	{
		NorvaLabCardCatalog::AddCard(Catalog,
			FNorvaLabCard("GraphTestSubject", "OnValueApplied", ENorvaLabCardKind::Event, INVTEXT("Value Applied"), INVTEXT("Graph Test | Events"),
				FText(), FText(), TEXT("Subject->OnValueApplied.AddDynamic(this, &UMyListener::HandleValueApplied);"),
				{FNorvaLabCardPin("Setting", ENorvaLabPinFamily::Struct, false, INVTEXT("Setting")),
					FNorvaLabCardPin("Value", ENorvaLabPinFamily::String, false, INVTEXT("New value"))}));
		// The empty code string is the point of this card: it gives the graph a known member with
		// no C++ line to show or copy.
		NorvaLabCardCatalog::AddCard(
			Catalog, FNorvaLabCard("GraphTestSubject", "Uncoded", ENorvaLabCardKind::Call, INVTEXT("Uncoded"), INVTEXT("Graph Test"), FText(), FText(), FString(), {}));
	}
	bool GetEventNotes(const FNorvaLabEventRecord&, FNorvaLabCardNotes& OutNotes) const override
	{
		// Answers for every record, whatever its member, so even a record without a card gets the
		// notes the test set.
		OutNotes = FGraphTestLog::Get().Notes;
		return true;
	}
	FText GetEventsHint() const override { return INVTEXT("Change a setting to see what the engine does."); }
};

UCLASS()
class UGraphTestProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "GraphTest"; }
	FText GetDisplayName() const override { return INVTEXT("Graph Test"); }
	TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const override { return UGraphTestCardSource::StaticClass(); }
	void AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>& InOutChapters) override { InOutChapters.Append(FGraphTestLog::Get().Chapters); }
};
