#pragma once
// What the local players of one game instance share: the collection in use,
// the storage of saved values, the shared model, the profile list and the
// registry of objects that use a setting. Each player's settings subsystem
// builds its own model on the same collection and storage. The same unit
// keeps two process-wide lists: the values in effect when the session
// started, and work that waits for the game viewport. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Module/NorvaSettingsSettingUsers.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "NorvaSettingsSharedSubsystem.generated.h"

class FNorvaSettingsModel;
class FNorvaSettingsModelWatcher;
class FNorvaSettingsProfileNames;
class UGameInstance;
class UNorvaSettingsCollection;
class UNorvaSettingsStorage;

UCLASS()
class UNorvaSettingsSharedSubsystem : public UGameInstanceSubsystem, public INorvaSettingsContextProvider
{
	GENERATED_BODY()

public:
	UNorvaSettingsSharedSubsystem();
	~UNorvaSettingsSharedSubsystem() override;

	/** The game instance's subsystem of this class or a subclass; null for none. */
	static UNorvaSettingsSharedSubsystem* Get(const UGameInstance* GameInstance);

	UFUNCTION(BlueprintPure)
	UNorvaSettingsCollection* GetSettingsCollection() const { return SettingsCollection; }

	/** The built-in library is the collection in use. */
	UFUNCTION(BlueprintPure)
	bool IsUsingBuiltInLibrary() const { return bUsingBuiltInLibrary; }

	/** Something that decides what is shown may have changed; every player re-checks. */
	void NotifyAvailabilityChanged();

	UNorvaSettingsStorage* GetStorage() const { return Storage; }
	/** The shared scope's model; null before Initialize and after Deinitialize. */
	FNorvaSettingsModel* GetSharedModel() const { return SharedModel.Get(); }
	const TSharedPtr<FNorvaSettingsModel>& GetSharedModelPtr() const { return SharedModel; }
	/** The profile list; null before Initialize and after Deinitialize. */
	const TSharedPtr<FNorvaSettingsProfileNames>& GetProfileNames() const { return ProfileNames; }
	FNorvaSettingsSettingUsers& GetSettingUsers() { return SettingUsers; }
	const FNorvaSettingsSettingUsers& GetSettingUsers() const { return SettingUsers; }

	DECLARE_MULTICAST_DELEGATE(FOnAvailabilityChanged);
	/** Fired when what is available may have changed. */
	FOnAvailabilityChanged OnAvailabilityChanged;

	// INorvaSettingsContextProvider -------------------------------------------------------
	void GetContext(FNorvaSettingContext& OutContext) const override;
	double GetTimeSeconds() const override;

	// USubsystem --------------------------------------------------------------------------
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	FName ComputeDevicePlatformName() const;
	void HandlePlatformChanged();
	void FlushStorage();
	void HandleApplicationWillTerminate();
	void RefreshSharedModel();
	void Unsubscribe();

	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCollection> SettingsCollection;

	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsStorage> Storage;

	TSharedPtr<FNorvaSettingsModel> SharedModel;
	TUniquePtr<FNorvaSettingsModelWatcher> ModelWatcher;
	TSharedPtr<FNorvaSettingsProfileNames> ProfileNames;
	FNorvaSettingsSettingUsers SettingUsers;
	bool bUsingBuiltInLibrary = false;

	FDelegateHandle OutputDevicesHandle;
	TWeakObjectPtr<UObject> AudioSubsystem;
	FDelegateHandle UsersChangedHandle;
	FDelegateHandle PlatformChangedHandle;
	FDelegateHandle EngineExitHandle;
	FDelegateHandle TerminateHandle;
	FDelegateHandle ResolutionHandle;
	FDelegateHandle ScalabilityHandle;
	FDelegateHandle UserSettingsUIHandle;
	TWeakObjectPtr<UObject> UserSettingsObject;
};

namespace NorvaSettings
{
/**
 * Runs Callable once the game instance's game viewport client has its
 * viewport. With a null game instance or a viewport that already exists the
 * callable is only discarded (the caller did the work itself). A second
 * call for the same game instance and key replaces the waiting callable.
 */
void DeferUntilViewport(UGameInstance* GameInstance, const UObject* Key, TFunction<void()> Callable);
} // namespace NorvaSettings
