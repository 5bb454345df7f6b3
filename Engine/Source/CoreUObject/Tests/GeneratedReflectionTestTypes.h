#pragma once
// Declared here and nowhere else: everything the object system knows of these
// types comes from the header tool's reading of this file.

#include "UObject/Object.h"
#include "GeneratedReflectionTestTypes.generated.h"

UENUM()
enum class EGeneratedProbeMode : uint8
{
	Quiet UMETA(DisplayName = "Very quiet"),
	Loud,
	MAX UMETA(Hidden)
};

USTRUCT()
struct FGeneratedProbeRow
{
	GENERATED_BODY()
	UPROPERTY(EditAnywhere)
	FName Name;
	UPROPERTY()
	TObjectPtr<UObject> Target;
};

UCLASS(Config = Game, DefaultConfig)
class UGeneratedProbe : public UObject
{
	GENERATED_BODY()
public:
	UPROPERTY()
	TObjectPtr<UObject> Held;
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	int32 Volume = 3;
	UPROPERTY(Transient)
	TArray<FGeneratedProbeRow> Rows;
	UPROPERTY()
	EGeneratedProbeMode Mode = EGeneratedProbeMode::Loud;

	UFUNCTION(BlueprintCallable)
	int32 Add(int32 A, int32 B) const { return A + B + Volume; }

	UFUNCTION(BlueprintNativeEvent)
	FString Describe(const FString& Prefix);
	virtual FString Describe_Implementation(const FString& Prefix) { return Prefix + "native"; }

	// Not reflected: keeps nothing alive.
	UObject* Unreported = nullptr;

protected:
	UFUNCTION(BlueprintPure)
	int32 GetVolume() const { return Volume; }
};

/** A script override of the native event, as a Blueprint subclass would give. */
UCLASS()
class UGeneratedProbeScripted : public UGeneratedProbe
{
	GENERATED_BODY()
public:
	UFUNCTION(ScriptOverride = Describe)
	FString ScriptDescribe(const FString& Prefix) { return Prefix + "script"; }
};
