/*
 * Supplies classes with fixed answers or answers set by the test, several of which count how they
 * were called. Objects a test makes itself, such as conditions and event counters, keep that state
 * in public fields. Card sources and the product with contexts are named by class, so a test may
 * not hold the instance; they read and write function-local static structs instead. Those structs
 * last for the whole process, so whatever one test leaves in them is still there for the next.
 */
#pragma once
// Conditions, an object with events of every parameter kind, card sources and
// products for the showcase module's tests.

#include "CoreMinimal.h"
#include "Events/NorvaLabCardSource.h"
#include "Game/NorvaLabGameMode.h"
#include "Game/NorvaLabPlayerController.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/SaveGame.h"
#include "GameplayTagContainer.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabPolledCondition.h"
#include "Products/NorvaLabProduct.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaLabTestTypes.generated.h"

// A condition steered through its fields. It is reached within Begin if bReachAtBegin is set,
// otherwise when the test calls MarkReached.
UCLASS()
class UNorvaLabTestCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	void Begin(const FNorvaLabConditionContext&) override
	{
		// Begin ends the previous run first, so Ends rises here as well: one Begin followed by one
		// End leaves Ends at 2.
		End();
		++Begins;
		if (bReachAtBegin)
		{
			// Stays last in Begin, because the handler may end this condition before MarkReached
			// returns.
			MarkReached();
		}
	}
	void End() override { ++Ends; }
	FText GetLine() const override { return Line; }
	int32 GetScriptVariant() const override { return Variant; }

	bool bReachAtBegin = false;
	// Left empty, the step shows its own line.
	FText Line;
	int32 Variant = 0;
	int32 Begins = 0;
	int32 Ends = 0;
};

// Answers with bHolds and counts each question, also those answered with no. An Asked that stands
// still over a tick means nobody is polling any more.
UCLASS()
class UNorvaLabTestPolledCondition : public UNorvaLabPolledCondition
{
	GENERATED_BODY()

public:
	bool IsReachedNow(const FNorvaLabConditionContext&) override
	{
		++Asked;
		return bHolds;
	}
	bool bHolds = false;
	int32 Asked = 0;
};

/** A polled condition that forgot to answer. */
UCLASS()
class UNorvaLabUnansweredPolledCondition : public UNorvaLabPolledCondition
{
	// IsReachedNow is left to the base, which logs that it isn't implemented and counts as not
	// reached.
	GENERATED_BODY()
};

// Used both bare and inside TEnumAsByte, since reflection sees the first as an enum property and
// the second as a byte property that knows its enum.
UENUM()
enum class ENorvaLabTestMode : uint8
{
	Calm,
	Storm,
};

// The macro fixes the number of parameters, so the kinds are spread over several events. This one
// holds the bool, the small numbers and the enum wrapped as a byte.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(FNorvaLabTestOnScalars, bool, bDone, int32, Count, uint8, Level, TEnumAsByte<ENorvaLabTestMode>, LegacyMode,
	float, Ratio, double, Precise);
// The texts, the bare enum, a 64-bit number and a tag; only Label and Caption are passed by
// reference.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(FNorvaLabTestOnWords, const FString&, Label, const FText&, Caption, FName, Tag, ENorvaLabTestMode, Mode,
	int64, Big, FGameplayTag, GameplayTag);
// Four ways to refer to an object or a class (hard, class, soft and weak), then a struct and an
// array.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(FNorvaLabTestOnReferences, UObject*, Target, UClass*, Kind, TSoftObjectPtr<UObject>, Soft,
	TWeakObjectPtr<UObject>, Weak, FVector, Where, const TArray<int32>&, Numbers);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FNorvaLabTestOnFour, const FString&, Setting, float, Value, bool, bApplied, int32, Player);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaLabTestOnDone, bool, bDone);

// Four events carry BlueprintAssignable and OnHidden doesn't, so code that goes by the flag finds
// four of the five.
UCLASS()
class UNorvaLabTestFirer : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FNorvaLabTestOnScalars OnScalars;

	UPROPERTY(BlueprintAssignable)
	FNorvaLabTestOnWords OnWords;

	UPROPERTY(BlueprintAssignable)
	FNorvaLabTestOnReferences OnReferences;

	UPROPERTY(BlueprintAssignable)
	FNorvaLabTestOnFour OnFour;

	/** Not for Blueprints: never watched. */
	UPROPERTY()
	FNorvaLabTestOnDone OnHidden;
};

// Adds one event to the inherited ones, so a search has to cover the parent class too. OnChildDone
// has the same type as OnHidden, and only the flag tells them apart.
UCLASS()
class UNorvaLabTestFirerChild : public UNorvaLabTestFirer
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FNorvaLabTestOnDone OnChildDone;
};

/** What the test card sources did, shared by every instance. */
struct FNorvaLabTestSourceLog
{
	// Source A alone raises Starts and Stops; source B overrides neither method.
	int32 Starts = 0;
	int32 Stops = 0;
	// Raw pointers in a plain struct, which the garbage collector doesn't follow. The test has to
	// keep these objects alive and empty the list before they go.
	TArray<UObject*> PlayerObjects;
	/** Members whose records count as a player's value change. */
	TArray<FName> ValueChanges;
	FText EventsHintA;
	FText EventsHintB;
	static FNorvaLabTestSourceLog& Get()
	{
		static FNorvaLabTestSourceLog Log;
		return Log;
	}
};

// Looks into the shared log on each call, so a change to the log also reaches instances that
// already exist.
UCLASS()
class UNorvaLabTestCardSourceA : public UNorvaLabCardSource
{
	GENERATED_BODY()

public:
	void Start() override { ++FNorvaLabTestSourceLog::Get().Starts; }
	void Stop() override { ++FNorvaLabTestSourceLog::Get().Stops; }
	void AddPlayerObjects(ULocalPlayer*, TArray<UObject*>& OutObjects) override { OutObjects.Append(FNorvaLabTestSourceLog::Get().PlayerObjects); }
	void AddCards(TArray<FNorvaLabCard>& Catalog) override;
	// Compares the member's name only, so a record from another owner with the same member counts
	// as well.
	bool IsValueChangeEvent(const FNorvaLabEventRecord& Record) const override { return FNorvaLabTestSourceLog::Get().ValueChanges.Contains(Record.Member); }
	FText GetEventsHint() const override { return FNorvaLabTestSourceLog::Get().EventsHintA; }
};

UCLASS()
class UNorvaLabTestCardSourceB : public UNorvaLabCardSource
{
	GENERATED_BODY()

public:
	void AddCards(TArray<FNorvaLabCard>& Catalog) override;
	FText GetEventsHint() const override { return FNorvaLabTestSourceLog::Get().EventsHintB; }
	// Says yes to every record. Only WhatHappened is filled, with the member's name, and the other
	// notes stay as they came in.
	bool GetEventNotes(const FNorvaLabEventRecord& Record, FNorvaLabCardNotes& OutNotes) const override
	{
		OutNotes.WhatHappened = FText::FromName(Record.Member);
		return true;
	}
};

// Can be named as a class like the others, but Abstract means no instance may be made of it.
UCLASS(Abstract)
class UNorvaLabTestAbstractCardSource : public UNorvaLabCardSource
{
	GENERATED_BODY()
};

// Registered together with TestB, it brings two sources that describe the same member,
// Settings.OnChanged.
UCLASS()
class UNorvaLabTestProductA : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "TestA"; }
	FText GetDisplayName() const override { return INVTEXT("Test A"); }
	TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const override { return UNorvaLabTestCardSourceA::StaticClass(); }
};

UCLASS()
class UNorvaLabTestProductB : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "TestB"; }
	FText GetDisplayName() const override { return INVTEXT("Test B"); }
	TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const override { return UNorvaLabTestCardSourceB::StaticClass(); }
};

/** A product whose source class cannot be made, and one without a source. */
UCLASS()
class UNorvaLabTestProductWithAbstractSource : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "TestAbstractSource"; }
	FText GetDisplayName() const override { return INVTEXT("Test abstract source"); }
	// The class returned isn't null, so a null check alone won't catch it; the Abstract flag has
	// to be looked at.
	TSubclassOf<UNorvaLabCardSource> GetCardSourceClass() const override { return UNorvaLabTestAbstractCardSource::StaticClass(); }
};

// Leaves GetCardSourceClass alone, so the base's answer counts.
UCLASS()
class UNorvaLabTestProductWithoutSource : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "TestWithoutSource"; }
	FText GetDisplayName() const override { return INVTEXT("Test without source"); }
};

/** Products for the registry's sort and visibility: id, order and test flag per class. */
UCLASS()
class UNorvaLabTestProductAlpha : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	// Lower case on purpose of the sort: compared by character code, 'a' (97) would come after the
	// 'B' (66) of Beta, yet alpha is expected first.
	FName GetProductId() const override { return "alpha"; }
	FText GetDisplayName() const override { return INVTEXT("Alpha"); }
};

UCLASS()
class UNorvaLabTestProductBeta : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Beta"; }
	FText GetDisplayName() const override { return INVTEXT("Beta"); }
};

UCLASS()
class UNorvaLabTestProductLate : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Aardvark"; }
	FText GetDisplayName() const override { return INVTEXT("Late"); }
	int32 GetSortOrder() const override { return 5; }
};

UCLASS()
class UNorvaLabTestProductHidden : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Hidden"; }
	FText GetDisplayName() const override { return INVTEXT("Hidden"); }
	// Keeps the product out of GetProducts and FindProduct until norva.lab.forcehub is set.
	bool IsTestProduct() const override { return true; }
};

/** A product that overrides nothing. */
UCLASS()
class UNorvaLabTestProductBare : public UNorvaLabProduct
{
	GENERATED_BODY()
};

UCLASS(Abstract)
class UNorvaLabTestAbstractProduct : public UNorvaLabProduct
{
	// Derives from the product base, so only the Abstract flag gives the registry a reason to
	// refuse it.
	GENERATED_BODY()
};

/** An extension that overrides nothing. */
UCLASS()
class UNorvaLabTestExtensionBare : public UNorvaLabExtension
{
	GENERATED_BODY()
};

/** A save game of another class, written where the showcase keeps its own. */
UCLASS()
class UNorvaLabTestForeignSave : public USaveGame
{
	// Loading it succeeds, but a cast to the showcase's own save class gives null, so both results
	// need a check.
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	bool bShowcaseView = false;
};

/** A controller that is not made from the showcase's. */
UCLASS()
class ANorvaLabTestForeignController : public APlayerController
{
	// A cast to ANorvaLabPlayerController gives null for this one, unlike for
	// ANorvaLabTestPlayerController.
	GENERATED_BODY()
};

/** Counts the firings of a dynamic event it is bound to. */
UCLASS()
class UNorvaLabTestEventCounter : public UObject
{
	GENERATED_BODY()

public:
	// Dynamic delegates find their target by function name, so without UFUNCTION Count couldn't be
	// bound.
	UFUNCTION()
	void Count() { ++Calls; }

	int32 Calls = 0;
};

/** The mapping contexts UNorvaLabTestProductWithContexts names, shared by every instance. */
struct FNorvaLabTestContexts
{
	// Soft pointers, so naming a context here neither loads it nor keeps it in memory.
	TArray<TSoftObjectPtr<UInputMappingContext>> Named;
	static FNorvaLabTestContexts& Get()
	{
		static FNorvaLabTestContexts Contexts;
		return Contexts;
	}
};

UCLASS()
class UNorvaLabTestProductWithContexts : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Contexts"; }
	FText GetDisplayName() const override { return INVTEXT("Contexts"); }
	void AddInputContexts(TArray<TSoftObjectPtr<UInputMappingContext>>& InOutContexts) const override
	{
		// Appends, so contexts already in the list stay.
		InOutContexts.Append(FNorvaLabTestContexts::Get().Named);
	}
};

/** The showcase's game mode, remembering where it placed each joining player. */
UCLASS()
class ANorvaLabTestGameMode : public ANorvaLabGameMode
{
	GENERATED_BODY()

public:
	APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot) override
	{
		if (StartSpot)
		{
			// Worked out before the pawn exists, so the place is noted even if the spawn fails. It
			// isn't read back from the pawn.
			Placed.Add(ComputeJoinTransform(NewPlayer, StartSpot).GetLocation());
		}
		return Super::SpawnDefaultPawnFor(NewPlayer, StartSpot);
	}

	// One entry for each spawn that had a start spot, in order; a spawn without one leaves no
	// entry, so an index here need not match a player's.
	TArray<FVector> Placed;
};

/** A game's own controller made from the showcase's. */
UCLASS()
class ANorvaLabTestPlayerController : public ANorvaLabPlayerController
{
	GENERATED_BODY()
};
