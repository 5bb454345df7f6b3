#pragma once
// The loading screen of a game instance: the engine's movie player draws it
// during a map load when the project allows and the player is available;
// otherwise the same widget covers the game viewport from just before a map
// loads until the new map is loaded. Blueprints can show and hide the
// overlay themselves.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineBaseTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "NorvaLabLoadingScreenSubsystem.generated.h"

class SWidget;
class UNetDriver;
class UWorld;
struct FWorldContext;

UCLASS()
class UNorvaLabLoadingScreenSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the object's world's game instance; null without an engine, world or game instance. */
	static UNorvaLabLoadingScreenSubsystem* Get(const UObject* WorldContextObject);

	/** Both project settings allow it and the engine's movie player is enabled and available. */
	static bool UsesMoviePlayer();

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** Shows the overlay, whatever the project's bShowLoadingScreen says. */
	UFUNCTION(BlueprintCallable)
	void ShowLoadingScreen();

	UFUNCTION(BlueprintCallable)
	void HideLoadingScreen();

	/** The overlay is shown (the movie player's screen does not count). */
	UFUNCTION(BlueprintPure)
	bool IsLoadingScreenShown() const { return OverlayWidget.IsValid(); }

	/** The widget to show: WidgetFactory's, else the built-in one in the theme's colours. */
	TSharedRef<SWidget> MakeLoadingScreenWidget() const;

	/** When set by game code, supplies the loading widget instead of the built-in one. */
	TFunction<TSharedRef<SWidget>()> WidgetFactory;

private:
	bool IsOurs(const UWorld* World) const;
	void HandlePrepareLoadingScreen();
	void HandlePreLoadMap(const FWorldContext& Context, const FString& MapName);
	void HandlePostLoadMap(UWorld* World);
	void HandleSeamlessTravelStart(UWorld* World, const FString& MapName);
	void HandleTravelFailure(UWorld* World, ETravelFailure::Type Type, const FString& Error);
	void HandleNetworkFailure(UWorld* World, UNetDriver* Driver, ENetworkFailure::Type Type, const FString& Error);

	TSharedPtr<SWidget> OverlayWidget;
	FDelegateHandle PrepareHandle;
	FDelegateHandle PreLoadMapHandle;
	FDelegateHandle PostLoadMapHandle;
	FDelegateHandle SeamlessTravelHandle;
	FDelegateHandle TravelFailureHandle;
	FDelegateHandle NetworkFailureHandle;
};
