#pragma once
// Sound effects: a preset is the settings object; each device that runs the
// effect has an instance made by the preset. The preset keeps its live
// instances under its own lock, so the game thread can reach them while the
// audio render thread runs them.

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <atomic>
#include <mutex>
#include "SoundEffectPreset.generated.h"

class USoundEffectPreset;

/** An effect instance; it is owned by a shared pointer before it registers with its preset. */
class FSoundEffectBase : public std::enable_shared_from_this<FSoundEffectBase>
{
public:
	virtual ~FSoundEffectBase() = default;

	void SetEnabled(bool bInIsEnabled) { bIsActive.store(bInIsEnabled); }
	bool IsActive() const { return bIsActive.load(); }
	/** Joins the preset's list of live instances (the preset forgets it once it is destroyed). */
	void RegisterWithPreset(USoundEffectPreset* InPreset);
	USoundEffectPreset* GetPreset() const { return Preset.Get(); }
	/** The unique id of the preset this instance was made by; 0 without one. */
	uint32 GetParentPresetId() const { return ParentPresetUniqueId; }

private:
	std::atomic<bool> bIsActive{false};
	TWeakObjectPtr<USoundEffectPreset> Preset;
	uint32 ParentPresetUniqueId = 0;
};

UCLASS(Abstract)
class USoundEffectPreset : public UObject
{
	GENERATED_BODY()

public:
	virtual FText GetAssetActionName() const { return FText(); }
	virtual UClass* GetSupportedClass() const { return GetClass(); }
	virtual USoundEffectPreset* CreateNewPreset(UObject* InParent, FName Name, EObjectFlags Flags) const
	{
		(void)InParent;
		(void)Name;
		(void)Flags;
		return nullptr;
	}
	/** A new effect instance of this preset (owned by the caller); null for a preset without effects. */
	virtual FSoundEffectBase* CreateNewEffect() const { return nullptr; }
	virtual void Init() {}

	/** Calls Fn for every instance that can still be pinned, under the instance-list lock. */
	template <class TEffect, class F>
	void IterateEffects(F&& Fn)
	{
		std::lock_guard Lock(InstancesMutex);
		for (const TWeakPtr<FSoundEffectBase>& Weak : Instances)
		{
			if (const TSharedPtr<FSoundEffectBase> Pinned = Weak.lock())
			{
				if (TEffect* Effect = dynamic_cast<TEffect*>(Pinned.get()))
				{
					Fn(*Effect);
				}
			}
		}
	}
	/** Instances still alive. */
	int32 GetNumInstances() const;

	void AddEffectInstance(const TWeakPtr<FSoundEffectBase>& Instance);
	void RemoveEffectInstance(const FSoundEffectBase* Instance);

private:
	mutable std::mutex InstancesMutex;
	TArray<TWeakPtr<FSoundEffectBase>> Instances;
};
