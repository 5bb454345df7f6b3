/*
 * Sets up the shared settings of one game instance: the collection, the storage, the profile names
 * and the model that is built from them. Initialize creates these in order of dependence and then
 * subscribes to the engine; Deinitialize unsubscribes first and takes them down again. Engine
 * events either refresh the model or announce changed availability, while exit and terminate
 * notices flush the storage. Next to the subsystem stands a process-wide queue that holds work
 * until a game instance has a viewport.
 */
#include "Subsystems/NorvaSettingsSharedSubsystem.h"

#include "Subsystems/NorvaSettingsSharedSubsystemPrivate.h"

#include "Async/Async.h"
#include "Async/Future.h"
#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/GameUserSettings.h"
#include "GameSpeed/NorvaSettingsGameSpeedSubsystem.h"
#include "HAL/PlatformTime.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreDelegates.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Model/NorvaSettingsModel.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Subsystems/NorvaSettingsSubsystemRules.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "Scalability.h"

#include <mutex>

#define LOCTEXT_NAMESPACE "NorvaSettingsSharedSubsystem"

DEFINE_LOG_CATEGORY_STATIC(LogNorvaSettings, Log, All)

namespace
{
// Deferred viewport work --------------------------------------------------------------

struct FDeferredViewportWork
{
	// Weak, so waiting work does not keep a game instance alive. HandleViewportCreated drops
	// entries whose instance has gone.
	TWeakObjectPtr<UGameInstance> GameInstance;
	// Only compared as an address and never dereferenced. Together with the game instance it
	// identifies the entry.
	const UObject* Key = nullptr;
	TFunction<void()> Callable;
};

struct FDeferredViewportState
{
	TArray<FDeferredViewportWork> Entries;
	// Set while HandleViewportCreated is subscribed, which also serves as the sign that work is
	// waiting.
	FDelegateHandle Handle;
};

// One queue for all game instances in the process, created on first use. It has no lock, so calls
// must come from one thread.
FDeferredViewportState& DeferredState()
{
	static FDeferredViewportState State;
	return State;
}

bool HasViewport(const UGameInstance* GameInstance)
{
	// The client can exist before its viewport does, so both are tested.
	const UGameViewportClient* Client = GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
	return Client && Client->Viewport;
}

// Works in three steps: take the ready entries out of the queue, unsubscribe if nothing is left,
// then run the callables. A callable may call DeferUntilViewport again, which would change Entries
// under the loop if it ran inside it. Because the walk goes backwards, work queued last runs
// first.
void HandleViewportCreated()
{
	FDeferredViewportState& State = DeferredState();
	TArray<TFunction<void()>> Ready;
	for (int32 Index = State.Entries.Num() - 1; Index >= 0; --Index)
	{
		FDeferredViewportWork& Entry = State.Entries[Index];
		UGameInstance* GameInstance = Entry.GameInstance.Get();
		// The event does not say which instance got its viewport, so each entry is checked.
		// Entries for other instances stay queued.
		if (!GameInstance || HasViewport(GameInstance))
		{
			if (GameInstance)
			{
				Ready.Add(MoveTemp(Entry.Callable));
			}
			State.Entries.RemoveAt(Index);
		}
	}
	// Done before the callables run, so one that defers new work finds no handle and subscribes
	// again. Unsubscribing afterwards would cut that new work off.
	if (State.Entries.IsEmpty() && State.Handle.IsValid())
	{
		UGameViewportClient::OnViewportCreated().Remove(State.Handle);
		State.Handle.Reset();
	}
	for (TFunction<void()>& Callable : Ready)
	{
		// Calling an empty TFunction is an error, so an entry queued without a callable is passed
		// over.
		if (Callable)
		{
			Callable();
		}
	}
}

/** How long a terminate notice from another thread waits for the game thread's flush. */
constexpr double TerminateFlushWaitSeconds = 2.0;

/** Who flushes for one terminate notice from another thread: the game thread's task, or the notifying thread when that task is late. */
struct FTerminateFlush
{
	std::mutex Mutex;
	bool bTaken = false;
	TPromise<void> Done;

	/** True for the first caller only. */
	bool Take()
	{
		// Testing and setting bTaken under one lock is what makes exactly one of the two threads
		// the winner.
		std::lock_guard Lock(Mutex);
		const bool bFirst = !bTaken;
		bTaken = true;
		return bFirst;
	}
};
} // namespace

// The context's setting-user query ------------------------------------------------------------

bool FNorvaSettingContext::IsSettingInUse(const FGameplayTag& SettingTag) const
{
	// Users given with the context take precedence over those of the shared subsystem. With
	// neither available the setting counts as not in use.
	if (SettingUsers)
	{
		return SettingUsers->IsInUse(SettingTag);
	}
	const UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GameInstance);
	return Shared && Shared->GetSettingUsers().IsInUse(SettingTag);
}

namespace NorvaSettings
{
// Queues the callable for the moment the game instance gets a viewport. If it already has one, or
// is null, the callable is dropped without being run, so the caller has to handle that case
// itself.
void DeferUntilViewport(UGameInstance* GameInstance, const UObject* Key, TFunction<void()> Callable)
{
	if (!GameInstance || HasViewport(GameInstance))
	{
		return;
	}
	FDeferredViewportState& State = DeferredState();
	bool bFound = false;
	for (FDeferredViewportWork& Entry : State.Entries)
	{
		if (Entry.GameInstance.Get() == GameInstance && Entry.Key == Key)
		{
			// A second request with the same instance and key replaces the first, so the work runs
			// once, with the latest callable.
			Entry.Callable = MoveTemp(Callable);
			bFound = true;
			break;
		}
	}
	if (!bFound)
	{
		State.Entries.Add({GameInstance, Key, MoveTemp(Callable)});
	}
	if (!State.Handle.IsValid())
	{
		State.Handle = UGameViewportClient::OnViewportCreated().AddStatic(&HandleViewportCreated);
	}
}

void ShutdownDeferredViewportWork()
{
	FDeferredViewportState& State = DeferredState();
	if (State.Handle.IsValid())
	{
		UGameViewportClient::OnViewportCreated().Remove(State.Handle);
		State.Handle.Reset();
	}
	// Dropped unrun: what they would finish belongs to engine objects that are going.
	TArray<FDeferredViewportWork> Doomed = MoveTemp(State.Entries);
	// Doomed destroys the callables at the end of the function, when the queue is already empty
	// and unsubscribed, so nothing released with them can meet a half-cleared queue.
	State.Entries.Empty();
}

// Stays true while only entries of vanished game instances are left, since those are removed at
// the next viewport event.
bool IsDeferredViewportWorkWaiting() { return DeferredState().Handle.IsValid(); }

} // namespace NorvaSettings

// The subsystem --------------------------------------------------------------------------

UNorvaSettingsSharedSubsystem::UNorvaSettingsSharedSubsystem() = default;
UNorvaSettingsSharedSubsystem::~UNorvaSettingsSharedSubsystem() = default;

UNorvaSettingsSharedSubsystem* UNorvaSettingsSharedSubsystem::Get(const UGameInstance* GameInstance)
{
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsSharedSubsystem>() : nullptr;
}

void UNorvaSettingsSharedSubsystem::NotifyAvailabilityChanged() { OnAvailabilityChanged.Broadcast(); }

void UNorvaSettingsSharedSubsystem::GetContext(FNorvaSettingContext& OutContext) const
{
	OutContext = FNorvaSettingContext();
	OutContext.GameInstance = GetGameInstance();
}

double UNorvaSettingsSharedSubsystem::GetTimeSeconds() const { return FPlatformTime::Seconds(); }

bool UNorvaSettingsSharedSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	// A game's own concrete subclass takes this class's place.
	return NorvaSettings::IsPlayedGameInstance(Outer) && !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

FName UNorvaSettingsSharedSubsystem::ComputeDevicePlatformName() const
{
	return NorvaSettingsCore::IsSteamDeck() ? FName("SteamDeck") : NAME_None;
}

void UNorvaSettingsSharedSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);

	// InitializeDependency brings the audio subsystem up before this one continues. It returns
	// null if that subsystem was not created, and then there is no device event to follow.
	if (UNorvaSettingsAudioSubsystem* Audio = Collection.InitializeDependency<UNorvaSettingsAudioSubsystem>())
	{
		AudioSubsystem = Audio;
		OutputDevicesHandle = Audio->OnOutputDevicesChanged.AddUObject(this, &UNorvaSettingsSharedSubsystem::NotifyAvailabilityChanged);
	}
	UsersChangedHandle = SettingUsers.OnUsersChanged.AddUObject(this, &UNorvaSettingsSharedSubsystem::NotifyAvailabilityChanged);

	// Started here so that they exist before the model loads further down.
	Collection.InitializeDependency<UNorvaSettingsFrameRateSubsystem>();
	Collection.InitializeDependency<UNorvaSettingsGameSpeedSubsystem>();
	Collection.InitializeDependency<UNorvaSettingsPerformanceSubsystem>();
	const UNorvaSettingsProjectSettings* Project = UNorvaSettingsProjectSettings::Get();

	// Also fills bUsingBuiltInLibrary, which the model configuration below reads, so this call has
	// to come first.
	SettingsCollection = FNorvaSettingsCollectionSource::GetCollection(Project->Collection, this, Project, bUsingBuiltInLibrary);

	UClass* StorageClass = Project->StorageClass.Get();
	// An abstract class cannot be instantiated by NewObject, so it is treated like an empty one:
	// the problem is reported and the ini storage is used.
	if (!StorageClass || StorageClass->HasAnyClassFlags(CLASS_Abstract))
	{
		NorvaSettingsCore::ReportSetupProblem(Project, 1,
			LOCTEXT("BadStorageClass",
				"Norva Settings: the Storage Class in Project Settings > Plugins > Norva Settings is empty or abstract, so values are saved to NorvaSettings.ini."),
			LOCTEXT("BadStorageClassFix", "Pick Ini File, Memory Only or your own subclass of Norva Settings Storage."));
		StorageClass = UNorvaSettingsIniStorage::StaticClass();
	}
	Storage = NewObject<UNorvaSettingsStorage>(this, StorageClass);

	// Created even when profiles are disabled, so the object exists either way; only loading the
	// names depends on the project setting.
	ProfileNames = MakeShared<FNorvaSettingsProfileNames>(Storage.Get());
	if (Project->bEnableProfiles)
	{
		ProfileNames->Load();
	}

	// Whether the engine's user-settings file existed at start-up, before anything writes it.
	UNorvaSettingGameUserSettingsBinding::HasSettingsFile();

	FNorvaSettingsModelConfig Config;
	Config.Scope = ENorvaSettingScope::Shared;
	Config.StorageKey = FNorvaSettingsStorageKey();
	Config.Storage = Storage;
	Config.PlatformName = FName("Windows");
	Config.DevicePlatformName = ComputeDevicePlatformName();
	Config.ConfirmationTimeoutSeconds = Project->GetConfirmationTimeoutSeconds();
	Config.bApplyDefaultsWhenUnsaved = !bUsingBuiltInLibrary;
	SharedModel = MakeShared<FNorvaSettingsModel>(SettingsCollection.Get(), this, Config);
	SharedModel->Load();
	// Refers to the model without owning it, so it has to be destroyed before the model is.
	// Deinitialize keeps that order.
	ModelWatcher = MakeUnique<FNorvaSettingsModelWatcher>(*SharedModel);

	// The engine events are hooked up only after Load, so none of them can refresh a model that
	// has not loaded yet. Each handle is kept for Unsubscribe.
	PlatformChangedHandle = NorvaSettingsCore::OnPlatformChanged().AddUObject(this, &UNorvaSettingsSharedSubsystem::HandlePlatformChanged);
	EngineExitHandle = FCoreDelegates::OnPreExit.AddUObject(this, &UNorvaSettingsSharedSubsystem::FlushStorage);
	TerminateHandle = FCoreDelegates::ApplicationWillTerminateDelegate.AddUObject(this, &UNorvaSettingsSharedSubsystem::HandleApplicationWillTerminate);
	ResolutionHandle = FCoreDelegates::OnSystemResolutionChanged.AddWeakLambda(this, [this](uint32, uint32) { RefreshSharedModel(); });
	ScalabilityHandle = Scalability::OnScalabilitySettingsChanged.AddWeakLambda(this, [this](const Scalability::FQualityLevels&) { RefreshSharedModel(); });
	if (UGameUserSettings* UserSettings = UGameUserSettings::GetGameUserSettings())
	{
		// Remembers the very object that was subscribed to, so that Unsubscribe removes the handle
		// there even if the engine uses another settings object by then.
		UserSettingsObject = UserSettings;
		UserSettingsUIHandle = UserSettings->OnGameUserSettingsUINeedsUpdate.AddWeakLambda(this, [this] { RefreshSharedModel(); });
	}
}

void UNorvaSettingsSharedSubsystem::HandlePlatformChanged()
{
	if (SharedModel)
	{
		// Updated before the broadcast, so listeners that query the model already see the new
		// device platform.
		SharedModel->SetDevicePlatformName(ComputeDevicePlatformName());
	}
	OnAvailabilityChanged.Broadcast();
}

void UNorvaSettingsSharedSubsystem::FlushStorage()
{
	// Null once Deinitialize has run, which turns a late exit notice or a posted flush into a
	// no-op.
	if (Storage)
	{
		Storage->Flush();
	}
}

void UNorvaSettingsSharedSubsystem::HandleApplicationWillTerminate()
{
	// Posting and waiting would block here, because this thread is the one that would have to run
	// the task.
	if (IsInGameThread())
	{
		FlushStorage();
		return;
	}
	// A console close can raise the notice on another thread: the storage
	// belongs to the game thread, so the flush is posted there and this
	// thread waits a bounded time for it before the process goes.
	const TSharedRef<FTerminateFlush> Flush = MakeShared<FTerminateFlush>();
	// The task and this function share ownership of Flush, since the task may still run after this
	// function has given up and returned.
	const TFuture<void> Flushed = Flush->Done.GetFuture();
	// A subsystem gone by then (or deinitialised, without storage) flushes nothing.
	TWeakObjectPtr<UNorvaSettingsSharedSubsystem> WeakThis(this);
	AsyncTask(ENamedThreads::GameThread, [WeakThis, Flush] {
		if (!Flush->Take())
		{
			return; // the notifying thread gave up waiting and flushed itself
		}
		if (UNorvaSettingsSharedSubsystem* Self = WeakThis.Get())
		{
			Self->FlushStorage();
		}
		// Also reached when the subsystem is gone, so the notifying thread is released at once
		// instead of waiting out its full time.
		Flush->Done.SetValue();
	});
	if (Flushed.WaitFor(TerminateFlushWaitSeconds))
	{
		return;
	}
	// Decides what the timeout meant. Winning here means the task has not started, and it will
	// return without flushing if it runs later. Losing means the task is already at work.
	if (!Flush->Take())
	{
		// The game thread is writing the file right now: let it finish.
		UE_LOG(LogNorvaSettings, Warning, "Norva Settings: the settings are still being saved %.0f s after the terminate notice; waiting for the save.",
			TerminateFlushWaitSeconds);
		// A second bounded wait, so this path holds the thread for about 4 s at most: 2 s above
		// and 2 s here. It returns then whether or not the save has finished.
		Flushed.WaitFor(TerminateFlushWaitSeconds);
		return;
	}
	// The game thread cannot take the flush (it hangs or waits for this
	// thread): save from here, under the configuration lock, rather than lose
	// the values.
	UE_LOG(LogNorvaSettings, Warning,
		"Norva Settings: the game thread did not save the settings within %.0f s of the terminate notice, so they are saved from the notifying thread.",
		TerminateFlushWaitSeconds);
	FConfigWriteScopeLock Lock(FConfigCacheIni::GetConfigLock());
	FlushStorage();
}

void UNorvaSettingsSharedSubsystem::RefreshSharedModel()
{
	if (SharedModel)
	{
		SharedModel->RefreshFromEngine();
	}
}

// Can run when some subscriptions were never made, because removing an unset handle does nothing.
// The handles and weak references are cleared at the end, so a repeated call has nothing left to
// remove.
void UNorvaSettingsSharedSubsystem::Unsubscribe()
{
	NorvaSettingsCore::OnPlatformChanged().Remove(PlatformChangedHandle);
	FCoreDelegates::OnPreExit.Remove(EngineExitHandle);
	FCoreDelegates::ApplicationWillTerminateDelegate.Remove(TerminateHandle);
	FCoreDelegates::OnSystemResolutionChanged.Remove(ResolutionHandle);
	Scalability::OnScalabilitySettingsChanged.Remove(ScalabilityHandle);
	if (UGameUserSettings* UserSettings = Cast<UGameUserSettings>(UserSettingsObject.Get()))
	{
		UserSettings->OnGameUserSettingsUINeedsUpdate.Remove(UserSettingsUIHandle);
	}
	if (UNorvaSettingsAudioSubsystem* Audio = Cast<UNorvaSettingsAudioSubsystem>(AudioSubsystem.Get()))
	{
		Audio->OnOutputDevicesChanged.Remove(OutputDevicesHandle);
	}
	SettingUsers.OnUsersChanged.Remove(UsersChangedHandle);
	for (FDelegateHandle* Handle : {&PlatformChangedHandle, &EngineExitHandle, &TerminateHandle, &ResolutionHandle, &ScalabilityHandle,
			 &UserSettingsUIHandle, &OutputDevicesHandle, &UsersChangedHandle})
	{
		Handle->Reset();
	}
	UserSettingsObject.Reset();
	AudioSubsystem.Reset();
}

// The order matters: with the subscriptions gone, no engine event can reach the model while it is
// taken down. The watcher goes before the model it refers to, and the storage goes last because
// the model and the profile names were both given it.
void UNorvaSettingsSharedSubsystem::Deinitialize()
{
	Unsubscribe();
	ModelWatcher.Reset();
	if (SharedModel)
	{
		// Shut down explicitly because Reset only gives up this reference, and another holder of
		// the shared pointer could keep the model object alive.
		SharedModel->Shutdown();
		SharedModel.Reset();
	}
	ProfileNames.Reset();
	SettingsCollection = nullptr;
	Storage = nullptr;
	Super::Deinitialize();
}

#undef LOCTEXT_NAMESPACE
