#pragma once
// What a product says about the events, calls and values it shows in the
// engine panel: its catalog cards, the objects it watches per player, notes
// and the value a focused item reads.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"
#include "Events/NorvaLabEventRecord.h"
#include "NorvaLabCardSource.generated.h"

class ULocalPlayer;

DECLARE_MULTICAST_DELEGATE(FNorvaLabOnCardsChanged);

/** A pin of a catalog card. */
struct FNorvaLabCardPin
{
	FNorvaLabCardPin(FName InName, ENorvaLabPinFamily InFamily, bool bInInput, FText InDescription = FText(), FText InNote = FText())
		: Name(InName), Description(MoveTemp(InDescription)), Note(MoveTemp(InNote)), Family(InFamily), bInput(bInInput)
	{
	}

	/** Matched against the names of a record's pins. */
	FName Name;
	/** Shown for the pin; empty shows the display form of Name. */
	FText Description;
	FText Note;
	ENorvaLabPinFamily Family = ENorvaLabPinFamily::String;
	bool bInput = false;
};

/** One member of an API, drawn as a node card. */
struct FNorvaLabCard
{
	FNorvaLabCard(FName InOwner, FName InMember, ENorvaLabCardKind InKind, FText InTitle, FText InCategory, FText InTooltip, FText InWay,
		FString InCppLine, TArray<FNorvaLabCardPin> InPins)
		: Owner(InOwner), Member(InMember), Kind(InKind), Title(MoveTemp(InTitle)), Category(MoveTemp(InCategory)), Tooltip(MoveTemp(InTooltip)),
		  Way(MoveTemp(InWay)), CppLine(MoveTemp(InCppLine)), Pins(MoveTemp(InPins))
	{
	}

	FName Owner;
	FName Member;
	ENorvaLabCardKind Kind = ENorvaLabCardKind::Event;
	FText Title;
	FText Category;
	FText Tooltip;
	/** How a Blueprint reaches the member. */
	FText Way;
	/** The equivalent line of C++ the panel offers to copy. */
	FString CppLine;
	TArray<FNorvaLabCardPin> Pins;

	const FNorvaLabCardPin* FindPin(FName PinName) const;
};

USTRUCT(BlueprintType)
struct FNorvaLabNoteLine
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FText Label;

	UPROPERTY(BlueprintReadOnly)
	FText Value;

	/** The value is code or an identifier, set in the monospaced font. */
	UPROPERTY(BlueprintReadOnly)
	bool bMono = false;

	/** Shown only in the engine panel's full screen. */
	UPROPERTY(BlueprintReadOnly)
	bool bPanelScreenOnly = false;
};

/** What a source says about one record. */
USTRUCT(BlueprintType)
struct FNorvaLabCardNotes
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FText WhatHappened;

	/** Empty when nothing was written. */
	UPROPERTY(BlueprintReadOnly)
	FText Saved;

	UPROPERTY(BlueprintReadOnly)
	TArray<FNorvaLabNoteLine> Definition;
};

/** The value the item a player focuses reads. */
USTRUCT(BlueprintType)
struct FNorvaLabValueNode
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FName Owner;

	UPROPERTY(BlueprintReadOnly)
	FName Member;

	UPROPERTY(BlueprintReadOnly)
	TArray<FNorvaLabPin> Pins;

	UPROPERTY(BlueprintReadOnly)
	FText Current;

	/** Chosen but not applied yet; empty when none. */
	UPROPERTY(BlueprintReadOnly)
	FText Pending;

	UPROPERTY(BlueprintReadOnly)
	FText Default;

	UPROPERTY(BlueprintReadOnly)
	FText ScopeLine;

	/** Describes the item focused right now. */
	UPROPERTY(BlueprintReadOnly)
	bool bLive = true;
};

UCLASS(Abstract)
class UNorvaLabCardSource : public UObject
{
	GENERATED_BODY()

public:
	/** Begins watching what the source explains; once, after AddCards. */
	virtual void Start();
	/** Undoes Start. */
	virtual void Stop();
	/** Appends the objects to watch for the player. */
	virtual void AddPlayerObjects(ULocalPlayer* Player, TArray<UObject*>& OutObjects);
	/** Adds the source's cards through NorvaLabCardCatalog::AddCard. */
	virtual void AddCards(TArray<FNorvaLabCard>& Catalog);
	/** True when the notes were filled. */
	virtual bool GetEventNotes(const FNorvaLabEventRecord& Record, FNorvaLabCardNotes& OutNotes) const;
	/** True for an event that reports a value a player changed. */
	virtual bool IsValueChangeEvent(const FNorvaLabEventRecord& Record) const;
	/** True when the node was filled. */
	virtual bool GetValueNode(ULocalPlayer* Player, FNorvaLabValueNode& OutNode) const;
	virtual FText GetEventsHint() const;
	virtual FText GetValueHint() const;

	/** Fired when what the cards, notes or value nodes would show has changed. */
	FNorvaLabOnCardsChanged OnCardsChanged;
};

namespace NorvaLabCardCatalog
{
/** Appends the card, or replaces the texts, C++ line and pins of the card with the same owner and member in place. */
void AddCard(TArray<FNorvaLabCard>& Catalog, FNorvaLabCard&& Card);
/** The localised name of a pin family. */
FText GetPinFamilyText(ENorvaLabPinFamily Family);
/** A pin or member name as the editor shows it ("bDone" as Done). */
FText GetPinDisplayName(FName Name);
} // namespace NorvaLabCardCatalog
