#pragma once
// One screen stack per local player: the one road by which framework screens
// open and close. It creates screens for its player, keeps them bottom first
// in one host widget, and after every change decides which screens are
// drawn, whether the host blocks input, what the input gate hears, whether
// the game pauses, where focus goes and what is spoken. Events fire in a
// fixed order: covered hooks, OnScreenOpened, shown hooks, OnStackOpened;
// on closing, each screen's closed hooks then OnScreenClosed, top first,
// OnStackClosed last. Game thread.

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "NorvaSettingsCoreUIStackSubsystem.generated.h"

class FNorvaSettingsCoreUIHostAdapter;
class UGameViewportClient;
class UNorvaSettingsCoreUIDialog;
class UNorvaSettingsCoreUIHost;
class UNorvaSettingsCoreUIToast;
class UNorvaSettingsCoreUIScreen;
class UPanelWidget;
struct FWorldContext;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnScreenEvent, UNorvaSettingsCoreUIScreen*, Screen);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsCoreUIOnStackEvent);

UCLASS()
class UNorvaSettingsCoreUIStackSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	/** Lets narration's gestures reach each player's top screen (the module does it at start). */
	static void InstallNarrationHooks();

	/** The player's stack; null without a player or stack. */
	static UNorvaSettingsCoreUIStackSubsystem* Get(const ULocalPlayer* LocalPlayer);

	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnScreenEvent OnScreenOpened;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnScreenEvent OnScreenClosed;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnStackEvent OnStackOpened;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnStackEvent OnStackClosed;

	/** Creates a screen of the class and pushes it; the screen when it is on the stack afterwards. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCoreUIScreen* PushScreen(TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass);
	/** Pushes a new screen, then closes the one that was the top. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCoreUIScreen* ReplaceTopScreen(TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass);
	UFUNCTION(BlueprintCallable)
	bool PopScreen();
	/** Closes the screen and every screen above it; false when it is not on the stack. */
	UFUNCTION(BlueprintCallable)
	bool CloseScreen(UNorvaSettingsCoreUIScreen* Screen);
	UFUNCTION(BlueprintCallable)
	void CloseAllScreens();
	UFUNCTION(BlueprintCallable)
	bool HandleBack();
	UFUNCTION(BlueprintPure)
	UNorvaSettingsCoreUIScreen* GetTopScreen() const;
	UFUNCTION(BlueprintPure)
	int32 GetScreenCount() const { return Screens.Num(); }
	UFUNCTION(BlueprintPure)
	bool IsAnyScreenOpen() const { return Screens.Num() > 0; }
	/** Closes every screen, then hosts screens inside the panel (none: the default place again). */
	UFUNCTION(BlueprintCallable)
	void SetHostPanel(UPanelWidget* Panel);
	/** Creates a dialog of the configured class with the options and pushes it; the dialog when it is on the stack afterwards. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCoreUIDialog* ShowDialog(const FNorvaSettingsCoreUIDialogOptions& Options);
	/** Shows a short notice for this player, over the screens or the game; null when it cannot show. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCoreUIToast* ShowToast(const FNorvaSettingsCoreUIToastOptions& Options);

	UNorvaSettingsCoreUIScreen* CreateScreen(TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass);
	/**
	 * ShowDialog without the push: the caller adds a seconds source, a countdown length and
	 * listeners, then pushes it with PushScreenInstance. Null when no dialog could be made.
	 */
	UNorvaSettingsCoreUIDialog* CreateDialog(const FNorvaSettingsCoreUIDialogOptions& Options);
	/** Pushes a screen made elsewhere (a dialog); nothing for null or a screen already on the stack. */
	void PushScreenInstance(UNorvaSettingsCoreUIScreen* Screen);
	/** Closes the screen at the index and every screen above it, top first. */
	void CloseScreensDownTo(int32 Index);
	void CloseAllScreensAndNotify(bool bHostLost);
	void RefreshStack();
	void RefreshAreaSize();
	void RefreshPause();
	/** Closes every screen, then uses the adapter (none: the default adapter). */
	void SetHostAdapter(TSharedPtr<FNorvaSettingsCoreUIHostAdapter> Adapter);
	/** The Slate user of this stack's player. */
	int32 GetUserIndex() const;
	bool EnsureHost(bool bAboveGame);
	void ReleaseHost();

	TArray<UNorvaSettingsCoreUIScreen*> GetScreens() const;
	int32 GetScreenIndex(const UNorvaSettingsCoreUIScreen* Screen) const;
	UNorvaSettingsCoreUIHost* GetHost() const { return Host; }
	FNorvaSettingsCoreUIHostAdapter* GetHostAdapter() const { return HostAdapter.Get(); }
	bool IsCommonUIMode() const { return bCommonUIMode; }
	void ApplyStackInputState();

	/** The last search text of a screen, by the screen's name; empty when none was remembered. */
	FString GetRememberedSearch(FName ScreenName) const;
	void RememberSearch(FName ScreenName, const FString& SearchText);
	void ForgetSearch(FName ScreenName);

	/** True: the host was lost; false: a map load starts. Fired before every screen closes. */
	TMulticastDelegate<void(bool)> OnAllScreensClosing;
	TMulticastDelegate<void(bool)> OnGameInputBlockedChanged;

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	TSharedPtr<FNorvaSettingsCoreUIHostAdapter> MakeDefaultAdapter() const;
	void AddScreenToLayer(UNorvaSettingsCoreUIScreen* Screen);
	void TakeOffLayer(UNorvaSettingsCoreUIScreen* Screen);
	void PrepareForStack(UNorvaSettingsCoreUIScreen* Screen);
	void RefreshHostLayer();
	void ShowTop(UNorvaSettingsCoreUIScreen* Top);
	void EndCommonUIPanelHosting();
	void StopListeningToHost();
	void HandleHostDestructed();
	void HandleToastsEmpty();
	/** Lets the host go unless toasts still show; then it waits for them. */
	void ReleaseHostUnlessToasts();
	void HandlePreLoadMap(const FWorldContext& Context, const FString& MapName);
	void HandleAreaEvent();
	void HandleActivation(bool bActive);
	void FocusTop();
	bool HasAboveGameWish() const;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIScreen>> Screens;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIHost> Host;

	TWeakObjectPtr<UNorvaSettingsCoreUIScreen> LastShownScreen;
	int32 CloseDepth = 0;
	TSharedPtr<FNorvaSettingsCoreUIHostAdapter> HostAdapter;
	bool bDetaching = false;
	bool bCommonUIMode = false;
	bool bStackOpen = false;
	bool bLastBlocking = false;
	TMap<FName, FString> RememberedSearches;

	FDelegateHandle HostDestructedHandle;
	FDelegateHandle ToastsEmptyHandle;
	FDelegateHandle PreLoadMapHandle;
	FDelegateHandle ViewportResizedHandle;
	FDelegateHandle PlayerAddedHandle;
	FDelegateHandle PlayerRemovedHandle;
	FDelegateHandle ActivationHandle;
	FDelegateHandle InputStateHandle;
	TWeakObjectPtr<UGameViewportClient> ViewportClient;
};
