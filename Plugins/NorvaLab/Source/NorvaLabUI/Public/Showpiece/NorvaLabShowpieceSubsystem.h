#pragma once
// Each local player's setting showcase. In the Drawer layout the view moves to
// the camera placed for the focused setting while Settings is open, and the
// change card comes up on a change; in every other layout the changes are
// toured one by one after Settings closes (or, with Showcase View off, one
// compare toast tells the latest). Holding the Lab key, or the card, shows
// the old value for as long as it is held. The products answer every
// question about a setting; this subsystem knows none itself. Game thread.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Layout/SlateRect.h"
#include "Products/NorvaLabShowpiece.h"
#include "Showpiece/NorvaLabChangePresenter.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabShowpieceSubsystem.generated.h"

class AActor;
class ACameraActor;
class ANorvaLabPlayerController;
class APlayerController;
class IInputProcessor;
class UNorvaLabChangeCard;
class UNorvaLabProduct;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;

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

/** One showcase setting's stored value since Settings opened. */
struct FNorvaLabShowpieceValue
{
	FName Tag;
	/** The value when first seen. */
	FString Before;
	/** The latest value. */
	FString Now;
	/** The pass in which Now last changed; 0 until it changes. */
	int32 Serial = 0;
};

/** One stop of the tour of changes. */
struct FNorvaLabShowpieceStop
{
	TWeakObjectPtr<UNorvaLabProduct> Product;
	FNorvaLabFocusedSetting Setting;
	FString BeforeValue;
	FText BeforeText;
};

/** The values since Settings opened, the tour's stops and the tour's state. */
struct FNorvaLabShowpieceSnapshot
{
	TArray<FNorvaLabShowpieceValue> Values;
	/** Counts the update passes. */
	int32 Pass = 0;
	/** Values are tracked while Settings is open. */
	bool bTracking = false;
	/** A reopened Settings continues this snapshot. */
	bool bKeepOnReopen = false;
	TWeakObjectPtr<UNorvaLabProduct> Product;
	/** Each setting's value text when the snapshot began. */
	TMap<FName, FText> BeforeTexts;
	TArray<FNorvaLabShowpieceStop> Stops;
	/** The stop on screen. */
	int32 Index = 0;
	/** Changes beyond the stops. */
	int32 MoreCount = 0;
	/** The tour runs. */
	bool bActive = false;
	/** Movement input may end the tour. */
	bool bInputArmed = false;

	/** Forgets values and stops; the tour's two flags stay. */
	void Clear();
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

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	/** A screen opened on the player's stack: the showcase wakes up. */
	UFUNCTION()
	void HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen);

	/** Starts a hold of the kind; false when one runs or nothing can be compared. */
	bool BeginHold(ENorvaLabHoldKind Kind);
	/** Ends a hold of the running kind: 1 a tap, 2 a hold, 0 when that kind does not run. */
	uint8 EndHold(ENorvaLabHoldKind Kind);
	/** Whether the setting on show can be compared with its old value. */
	bool CanCompare() const;

	/** Accept during the tour: the next stop, or the end after the last. */
	bool NextStop();
	/** Back during the tour: ends it. */
	bool LeaveTour();
	bool IsTourActive() const { return Snapshot.bActive; }
	/** The card of the tour's stops; null before one showed. */
	UNorvaLabChangeCard* GetChangeCard() const;

	/** Runs one pass of the showcase at the time given. */
	void Tick(double Now);
	/** The application's time in seconds. */
	static double Now();

	/** The view's blend time: 0.7 s, none with motion off. */
	float GetBlendSeconds() const;
	/** The part of the player's view the open screen leaves free, in view units. */
	FSlateRect GetFreeArea() const;
	/** The first actor of the player's world carrying the tag; null for None or without a world. */
	AActor* FindTaggedActor(FName Tag) const;
	/** The look text of the setting on show, with the tour's "more" sentence on its last stop. */
	FText MakeLookText() const;

	/** Running holds of every local player; other input handlers swallow keys meanwhile. */
	static int32 GetHoldCount();
	/** Running tours of every local player; the tour's pre-processor is registered meanwhile. */
	static int32 GetTourCount();
	/** The tour's shared pre-processor; null while no tour runs. */
	static TSharedPtr<IInputProcessor> GetTourProcessor();

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabChangePresenter> Presenter;

	FNorvaLabShowpieceSnapshot Snapshot;
	TWeakObjectPtr<UNorvaLabProduct> FocusedProduct;
	FNorvaLabFocusedSetting Current;
	FText BeforeText;
	FString BeforeValue;
	FName PendingTarget;
	FName NextTarget;
	FName CurrentTarget;
	TOptional<double> RetargetAt;
	TOptional<double> MoveAt;
	TOptional<double> LastMoveAt;
	TWeakObjectPtr<AActor> FramingCameras[2];
	FTSTicker::FDelegateHandle TickerHandle;
	/** DetailTag to SubjectTag, for framing. */
	TMap<FName, FName> SubjectByTarget;
	ENorvaLabHoldKind HoldKind = ENorvaLabHoldKind::None;
	double HoldStart = 0.0;
	bool bLiveActive = false;
	bool bSettingShown = false;
	bool bComparing = false;
	bool bNoteShown = false;
	bool bNotePending = false;
	bool bToastOpen = false;

private:
	void EnsureTicking();
	bool KeepTicking();
	void StepLive(UNorvaLabProduct* Product, const FNorvaLabFocusedSetting& Setting, double Time);
	void StopLive();
	void StartCompare();
	void StopCompare();
	/** Ends a running hold without asking what it was. */
	void DropHold();

	void UpdateSnapshot(ULocalPlayer* Player, UNorvaLabProduct* Product);
	void UpdateValues(const TMap<FName, FString>& Values);
	void BuildStops(ULocalPlayer* Player);
	void StartTour(double Time);
	void ShowStop(double Time);
	bool EndTour();
	/** Lowers the tour count, letting go of the pre-processor with the last tour. */
	void ReleaseTourCount();
	void SetDockTourFlag(bool bActive);
	bool IsMovementInput();

	FName ResolveTarget(const FNorvaLabFocusedSetting& Setting);
	void MoveViewTo(FName Tag);
	AActor* GetFramingCamera(AActor* Camera, FName SubjectTag);
	void DestroyFramingCameras();
	bool CardFitsFreeArea() const;
	void ShowNote(const FText& Text) const;

	FNorvaLabChangeTexts MakeChangeTexts() const;
	FNorvaLabPresenterState MakePresenterState(double Time) const;
	FNorvaLabSubjectBox GetSubjectBox() const;

	ANorvaLabPlayerController* GetController() const;
	UNorvaSettingsCoreUIStackSubsystem* GetStack() const;
	bool IsScreenOpen() const;
	void EndViewIfShowcase();

	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> BoundStack;
	/** This subsystem holds one of the running holds. */
	bool bHoldCounted = false;
};

namespace NorvaLabUI
{
/**
 * The yaw (degrees, -180..180) of a camera at C with the pitch and horizontal
 * field of view given that puts the point P at the fraction F of the view's
 * width; unset when P is straight above or below C, behind it, or the field of
 * view is not within (0, 180).
 */
TOptional<double> SolveFramingYaw(const FVector& C, double Pitch, double FieldOfView, const FVector& P, double F);

/**
 * A camera like Camera turned so that the subject lands at the fraction F of
 * the view: Camera itself when it is turned so already, else one of the two
 * framing cameras (spawned when missing), never the current showcase target.
 */
AActor* PlaceFramingCamera(TWeakObjectPtr<AActor> (&FramingCameras)[2], AActor* Camera, AActor* Subject, double F, const AActor* CurrentTarget);

/** What to watch for a setting: the restart note, or its line and note, and the Apply hint. */
FText MakeSettingLookText(const FNorvaLabFocusedSetting& Setting);
} // namespace NorvaLabUI
