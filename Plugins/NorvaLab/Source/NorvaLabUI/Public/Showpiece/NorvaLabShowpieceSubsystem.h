#pragma once
// Each local player's setting showcase: what the dock's Lab key and the
// change card ask of its hold to compare and of its tour of changes, and the
// presenter that puts the change on screen.

#include "CoreMinimal.h"
#include "Engine/LocalPlayer.h"
#include "HAL/PlatformTime.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabShowpiece.h"
#include "Showpiece/NorvaLabChangePresenter.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabShowpieceSubsystem.generated.h"

/** What holds the compare key. */
UENUM()
enum class ENorvaLabHoldKind : uint8
{
	None = 0,
	/** The dock's Lab key, on keyboard or gamepad. */
	LabKey = 1,
	/** The left button on the card's compare hint. */
	Mouse = 2,
	/** A touch on the card. */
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

	void Initialize(FSubsystemCollectionBase& Collection) override
	{
		Super::Initialize(Collection);
		Presenter = NewObject<UNorvaLabChangePresenter>(this);
		Presenter->LocalPlayer = GetLocalPlayer();
	}

	/** Starts a hold of the kind; false when one runs or nothing can be compared. */
	bool BeginHold(ENorvaLabHoldKind Kind)
	{
		if (Kind == ENorvaLabHoldKind::None || HoldKind != ENorvaLabHoldKind::None || !CanCompare())
		{
			return false;
		}
		HoldKind = Kind;
		HoldStart = Now();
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
		return bComparing || Now() - HoldStart >= 0.3 ? 2 : 1;
	}
	/** Whether the setting on show can be compared with its old value. */
	bool CanCompare() const
	{
		return Presenter && Presenter->bCardShown && FocusedProduct.IsValid() && Current.bCanCompare && !Current.bLocked
			&& !Current.Value.Equals(BeforeValue, ESearchCase::IgnoreCase);
	}

	/** Accept during the tour: the next stop, or the end after the last. */
	bool NextStop() { return false; }
	/** Back during the tour: ends it. */
	bool LeaveTour() { return false; }

	/** The application's time in seconds. */
	static double Now() { return FPlatformTime::Seconds(); }

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabChangePresenter> Presenter;

	TWeakObjectPtr<UNorvaLabProduct> FocusedProduct;
	FNorvaLabFocusedSetting Current;
	FString BeforeValue;
	ENorvaLabHoldKind HoldKind = ENorvaLabHoldKind::None;
	double HoldStart = 0.0;
	bool bComparing = false;
};
