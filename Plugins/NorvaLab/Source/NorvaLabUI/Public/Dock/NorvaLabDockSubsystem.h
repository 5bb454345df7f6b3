#pragma once
// Each local player's in-play dock: it follows play, the open screens and the
// guided tour, picks the dock's form and layers, keeps room for the dock at
// the bottom of the player's screens, and reads the Lab key (F6, the right
// trigger) for every local player through one input pre-processor.
// Game thread.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabDockSubsystem.generated.h"

class APlayerController;
class FViewport;
class IInputProcessor;
class UGameViewportClient;
class UNorvaLabGuideSubsystem;
class UNorvaLabGuideUISubsystem;
class ULocalPlayer;
class UNorvaLabDock;
class UNorvaLabHighlightLayer;
class UNorvaLabInputTester;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;
class UUserWidget;

DECLARE_MULTICAST_DELEGATE(FNorvaLabOnDockChanged);

UENUM()
enum class ENorvaLabDockForm : uint8
{
	/** No dock: in the menu, entering play, or a product's own screen on top. */
	None = 0,
	/** The player plays; no screen is open. */
	Play = 1,
	/** A screen is open: the dock shows only its bottom parts. */
	Screen = 2,
	/** The player hid the guide. */
	Hidden = 3,
};

/** What the dock's form and layout are made from. */
struct FNorvaLabDockSituation
{
	bool bGuidePlayer = false;
	bool bInPlay = false;
	bool bScreenOpen = false;
	/** The main or pause menu is the top screen. */
	bool bMenuOnTop = false;
	bool bGuideHidden = false;
	bool bProductScreenOnTop = false;
	/** A chapter runs, for this player or for nobody in particular. */
	bool bChapterForPlayer = false;
	/** This player's step is in its done moment. */
	bool bStepDoneShown = false;
	bool bPanelWanted = false;
	bool bPanelScreenOpen = false;
	bool bTourActive = false;
	bool bShowTester = false;
	/** The player's view in Slate units. */
	FVector2D ViewSize = FVector2D(0.0, 0.0);
	float Density = 1.f;
};

/** Which of the dock's layers show, and the room they take (Slate units). */
struct FNorvaLabDockLayout
{
	bool bShowHints = false;
	bool bShowPanelHint = false;
	bool bShowStepCard = false;
	bool bShowStrip = false;
	bool bStripInPlay = false;
	bool bShowNextChoice = false;
	bool bShowPanel = false;
	bool bShowStripPanelHint = false;
	float StripHeight = 0.f;
	float PanelHeight = 0.f;
	/** The room kept free below the player's screens. */
	float ScreenInset = 0.f;
};

/** Puts widgets over one player's part of the game viewport. */
class FNorvaLabDockWidgetHost
{
public:
	virtual ~FNorvaLabDockWidgetHost() = default;
	/** False without a game viewport for the player; true when the widget is shown already. */
	virtual bool AddWidget(UUserWidget* Widget, ULocalPlayer* LocalPlayer, int32 ZOrder);
	virtual void RemoveWidget(UUserWidget* Widget);
	virtual bool IsWidgetShown(const UUserWidget* Widget) const;
	/** The player's view in Slate units; zero when it cannot be measured. */
	virtual FVector2D GetViewSize(const ULocalPlayer* LocalPlayer) const;
};

/** Places the player's screens above the room the dock keeps at the bottom. */
class FNorvaLabDockHostAdapter : public FNorvaSettingsCoreUIHostAdapter
{
public:
	explicit FNorvaLabDockHostAdapter(TFunction<float()> InReservedHeight) : ReservedHeight(MoveTemp(InReservedHeight)) {}

	bool AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) override;
	void RemoveHost(UNorvaSettingsCoreUIHost* Host) override;
	bool IsHostShown(const UNorvaSettingsCoreUIHost* Host) const override;
	FVector2D GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const override;
	void UpdatePlacement(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer) override;
	UPanelWidget* GetHostPanel() const override { return nullptr; }

private:
	float GetReservedHeight() const { return ReservedHeight ? ReservedHeight() : 0.f; }

	TFunction<float()> ReservedHeight;
};

UCLASS()
class UNorvaLabDockSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	~UNorvaLabDockSubsystem() override;

	static UNorvaLabDockSubsystem* Get(const ULocalPlayer* LocalPlayer);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	/** The player's framework screen stack; null when the outer is not a local player. */
	UNorvaSettingsCoreUIStackSubsystem* GetScreenStack() const;

	/** Re-evaluates form and layout and applies them; nested calls are dropped. Fires OnDockChanged. */
	void Refresh();

	/** The Lab action of the current form; true when something was done. */
	bool HandleLabKey();

	/** Pushes the engine panel's screen; null without a stack or when the push fails. */
	UNorvaSettingsCoreUIScreen* OpenPanelScreen();

	FNorvaLabDockSituation GetSituation() const;
	/** "<chapter>.<step>" of the guide player's running step that opens the panel; None otherwise. */
	FName GetStepKey() const;
	bool IsGuidePlayer() const;
	bool IsProductScreenOnTop() const;

	/** The number of live dock subsystems, which share the pre-processor. */
	static int32 GetLiveCount();
	/** The shared pre-processor; null while no dock subsystem lives. */
	static TSharedPtr<IInputProcessor> GetLabKeyProcessor();

	TSharedPtr<FNorvaLabDockWidgetHost> WidgetHost;
	TWeakObjectPtr<APlayerController> BoundController;
	ENorvaLabDockForm Form = ENorvaLabDockForm::None;
	FNorvaLabDockLayout Layout;
	/** The layout's ScreenInset last passed on to the screen stack. */
	float AppliedInset = 0.f;
	/** The player asked for the panel with the Lab key. */
	bool bPanelRequested = false;
	FName StepKey;
	/** The player closed the panel the current step opened. */
	bool bStepPanelDismissed = false;
	/** The current step may still open the panel screen. */
	bool bStepPanelPending = false;
	TWeakObjectPtr<UNorvaSettingsCoreUIScreen> StepPanelScreen;
	/** Show the input tester; the menus flip it, then Refresh. */
	bool bShowTester = false;
	/** The setting showcase tours its changes. */
	bool bTourActive = false;
	bool bHostAdapterInstalled = false;
	bool bRefreshing = false;
	FNorvaLabOnDockChanged OnDockChanged;

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabDock> DockWidget;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabHighlightLayer> HighlightWidget;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabInputTester> TesterWidget;

private:
	UFUNCTION()
	void HandleEnteredPlay();
	UFUNCTION()
	void HandleScreenEvent(UNorvaSettingsCoreUIScreen* Screen);

	void HandleViewportResized(FViewport* Viewport, uint32 Unused);
	void HandlePlayerCountChanged(int32 PlayerIndex);

	void UpdateWidgets();
	void EnsureWidgets();
	void InstallHostAdapter();
	void UnbindScreenEvents();
	void UnbindController();

	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> BoundStack;
	TWeakObjectPtr<UNorvaLabGuideSubsystem> BoundGuide;
	TWeakObjectPtr<UNorvaLabGuideUISubsystem> BoundGuideUI;
	TWeakObjectPtr<UGameViewportClient> BoundViewportClient;
	FDelegateHandle GuideChangedHandle;
	FDelegateHandle GuideUIChangedHandle;
	FDelegateHandle ViewportResizedHandle;
	FDelegateHandle PlayerAddedHandle;
	FDelegateHandle PlayerRemovedHandle;
	bool bCounted = false;
};

namespace NorvaLabUI
{
/** The form and layout of the dock in a situation. */
FNorvaLabDockLayout MakeDockLayout(const FNorvaLabDockSituation& Situation, ENorvaLabDockForm& OutForm);

/** The player's part of the viewport in Slate units; zero when the viewport, its size or its scale is missing. */
FVector2D GetPlayerViewSize(const ULocalPlayer* LocalPlayer);

/** The local player whose screen stack serves that Slate user; null when none does. */
ULocalPlayer* FindLocalPlayerForUser(uint32 UserIndex);

/** F6 or the right trigger, without Shift. */
bool IsLabKey(const FKeyEvent& KeyEvent);
} // namespace NorvaLabUI
