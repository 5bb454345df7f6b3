#pragma once
// A watched object with an event of four parameters, and a listener with a
// handler of that signature (the reference: the event's own dispatch).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "NorvaLabEventBenchmarkTypes.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FNorvaLabBenchOnChanged, const FString&, Setting, float, Value, bool, bApplied, int32, Player);

UCLASS()
class UNorvaLabBenchFirer : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FNorvaLabBenchOnChanged OnChanged;
};

UCLASS()
class UNorvaLabBenchHandler : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HandleChanged(const FString& Setting, float Value, bool bApplied, int32 Player)
	{
		Calls += Setting.Len() + int32(Value) + (bApplied ? 1 : 0) + Player;
	}
	int64 Calls = 0;
};
