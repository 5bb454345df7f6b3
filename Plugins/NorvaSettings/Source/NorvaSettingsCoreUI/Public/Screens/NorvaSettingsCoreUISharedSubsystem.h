#pragma once
// What the players of one game instance share about screens: the input gate
// that steps the game's input back while screens are open, and the pause
// keeper that pauses a standalone game while a stack asks for it.
// Game thread.

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "NorvaSettingsCoreUISharedSubsystem.generated.h"

class AGameModeBase;
class APlayerController;
class FNorvaSettingsCoreUIInputGate;
class UNorvaSettingsCoreUIStackSubsystem;
struct FWorldContext;

/** The stacks that want the game paused, and the game mode that paused it. */
class FNorvaSettingsCoreUIPauseKeeper
{
public:
	/** False (nothing recorded) with Pausing Never or outside a standalone game. */
	bool AddPauseRequest(UNorvaSettingsCoreUIStackSubsystem* Stack, APlayerController* Controller);
	void RemovePauseRequest(UNorvaSettingsCoreUIStackSubsystem* Stack);
	void ClearPauseRequests();
	bool IsPaused() const { return PausedBy.IsValid(); }
	int32 NumRequests() const { return Requests->Num(); }

private:
	void Unpause();

	/** Shared with the game mode's can-unpause callback. */
	TSharedRef<TArray<TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>>> Requests =
		MakeShared<TArray<TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>>>();
	TWeakObjectPtr<AGameModeBase> PausedBy;
};

UCLASS()
class UNorvaSettingsCoreUISharedSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	static UNorvaSettingsCoreUISharedSubsystem* Get(const UGameInstance* GameInstance);

	/** Some player of this game instance has a framework screen open (other products ask this by name). */
	UFUNCTION(BlueprintPure)
	bool AreNorvaScreensOpen() const;
	/** Every local player has a Menu screen on its stack. */
	UFUNCTION(BlueprintPure)
	bool IsGameInputBlockedByScreens() const;
	UFUNCTION(BlueprintPure)
	bool IsPausedByScreens() const;

	FNorvaSettingsCoreUIInputGate* GetInputGate() const { return InputGate.Get(); }
	FNorvaSettingsCoreUIPauseKeeper* GetPauseKeeper() const { return PauseKeeper.Get(); }

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	void HandlePreLoadMap(const FWorldContext& Context, const FString& MapName);

	TSharedPtr<FNorvaSettingsCoreUIInputGate> InputGate;
	TUniquePtr<FNorvaSettingsCoreUIPauseKeeper> PauseKeeper;
	FDelegateHandle PreLoadMapHandle;
};
