#pragma once
// Each local player's setting showcase: what the dock's Lab key asks of its hold to compare.

#include "CoreMinimal.h"
#include "Engine/LocalPlayer.h"
#include "Showpiece/NorvaLabChangePresenter.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "NorvaLabShowpieceSubsystem.generated.h"

UENUM()
enum class ENorvaLabHoldKind : uint8
{
	None = 0,
	LabKey = 1,
	Mouse = 2,
	Touch = 3,
};

UCLASS()
class UNorvaLabShowpieceSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	static UNorvaLabShowpieceSubsystem* Get(ULocalPlayer* LocalPlayer)
	{
		return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaLabShowpieceSubsystem>() : nullptr;
	}

	/** Starts a hold of the kind; false when one runs or nothing can be compared. */
	bool BeginHold(ENorvaLabHoldKind Kind)
	{
		if (Kind == ENorvaLabHoldKind::None || HoldKind != ENorvaLabHoldKind::None || !CanCompare())
		{
			return false;
		}
		HoldKind = Kind;
		return true;
	}
	/** Ends a hold of the running kind: 1 a tap, 2 a hold, 0 when that kind does not run. */
	uint8 EndHold(ENorvaLabHoldKind Kind)
	{
		if (Kind == ENorvaLabHoldKind::None || Kind != HoldKind)
		{
			return 0;
		}
		HoldKind = ENorvaLabHoldKind::None;
		return 1;
	}
	/** Whether the setting on show can be compared with its old value. */
	bool CanCompare() const { return false; }
	/** The tour of changes runs. */
	bool IsTourActive() const { return false; }

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabChangePresenter> Presenter;

	ENorvaLabHoldKind HoldKind = ENorvaLabHoldKind::None;
	double HoldStart = 0.0;
};
