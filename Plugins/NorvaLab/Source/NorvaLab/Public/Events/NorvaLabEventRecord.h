#pragma once
// What the event subsystem writes down: one record per happening (an event a
// watched object fired, a call, a value read), with its parameters as pins.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabEventRecord.generated.h"

class FProperty;
class UFunction;

/** The shape of a record and of a catalog card. */
UENUM(BlueprintType)
enum class ENorvaLabCardKind : uint8
{
	Event = 0,
	Call = 1,
	Pure = 2,
};

/** The family of a pin, by which the engine panel draws it. */
UENUM(BlueprintType)
enum class ENorvaLabPinFamily : uint8
{
	Exec = 0,
	Boolean = 1,
	Integer = 2,
	Float = 3,
	String = 4,
	Text = 5,
	Name = 6,
	Struct = 7,
	Object = 8,
	Delegate = 9,
};

/** One parameter of a recorded event or call. */
USTRUCT(BlueprintType)
struct FNorvaLabPin
{
	GENERATED_BODY()

	/** As declared (booleans keep their leading b). */
	UPROPERTY(BlueprintReadOnly)
	FName Name;

	UPROPERTY(BlueprintReadOnly)
	ENorvaLabPinFamily Family = ENorvaLabPinFamily::String;

	UPROPERTY(BlueprintReadOnly)
	FString Value;

	/** A value that went into a call; false for an event's outputs. */
	UPROPERTY(BlueprintReadOnly)
	bool bInput = false;
};

USTRUCT(BlueprintType)
struct FNorvaLabEventRecord
{
	GENERATED_BODY()

	/** The declaring class's name without its prefix letter. */
	UPROPERTY(BlueprintReadOnly)
	FName Owner;

	UPROPERTY(BlueprintReadOnly)
	FName Member;

	UPROPERTY(BlueprintReadOnly)
	ENorvaLabCardKind Kind = ENorvaLabCardKind::Event;

	/** In declaration order. */
	UPROPERTY(BlueprintReadOnly)
	TArray<FNorvaLabPin> Pins;

	/** The local player the record concerns; -1 for every local player. */
	UPROPERTY(BlueprintReadOnly)
	int32 PlayerIndex = -1;

	/** Platform seconds when recorded; filled on recording when not above 0. */
	UPROPERTY(BlueprintReadOnly)
	double Time = 0.0;

	/** The engine's frame counter when recorded; filled on recording when 0. */
	uint64 FrameNumber = 0;

	/** How many firings the record stands for. */
	UPROPERTY(BlueprintReadOnly)
	int32 Count = 1;

	/** The distinct first-pin values of the merged firings, in order of first appearance. */
	UPROPERTY(BlueprintReadOnly)
	TArray<FString> MergedFirstValues;

	/** Sequence number within the player's list. */
	UPROPERTY(BlueprintReadOnly)
	int32 Serial = 0;

	/** The object that fired; may be empty. */
	TWeakObjectPtr<UObject> Source;

	const FNorvaLabPin* FindPin(FName PinName) const;
	/** The first pin's value, or empty. */
	FString GetFirstPinValue() const;
	/** Listed as an event that fires without a player's action. */
	bool IsBackground() const;
	/** Takes a later firing of the same event into this record. */
	void MergeFrom(const FNorvaLabEventRecord& Newcomer);
};

/** One local player's records, newest first. */
struct FNorvaLabPlayerRecords
{
	static constexpr int32 MaxRecords = 20;

	TArray<FNorvaLabEventRecord> Records;
	/** From 1: a serial of 0 means "none" to those that pin a record. */
	int32 NextSerial = 1;

	/** Stores the record, merging it into a same-frame or quickly repeated one; returns the stored record. */
	FNorvaLabEventRecord& Add(const FNorvaLabEventRecord& Record);
};

namespace NorvaLab
{
/** Appends one pin per parameter of the signature, read from its parameter block. */
void MakePinsFromParameters(const UFunction* Signature, const void* Parameters, TArray<FNorvaLabPin>& OutPins);
/** The family a parameter of this property's type is drawn in. */
ENorvaLabPinFamily GetPinFamily(const FProperty* Property);
/** The value as the panel shows it; empty without memory. */
FString FormatPinValue(const FProperty* Property, const void* Value);
} // namespace NorvaLab
