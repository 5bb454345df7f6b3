/*
 * Runs timed callbacks on objects from one shared list. Play replaces the entry with the same
 * target and key, fits the duration to the theme's motion scale, and either stores an entry or
 * finishes at once. Tick advances the entries and hands eased progress to their callbacks.
 * Callbacks may start or stop tweens, so loops that call them find entries by serial, not by
 * index. The core ticker is registered only while the list has entries, which is why changes to
 * the list end with UpdateTicker.
 */
#include "NorvaSettingsCoreUITweens.h"

#include "Components/Widget.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace NorvaSettingsCoreUI
{
// The curves start at 0 and end at 1, so a tween lands exactly on its end value. Only BackOut
// leaves that range on the way: at 0.7, V is -0.3 and the result is about 1.05. A curve without a
// case runs linear.
float Ease(ENorvaSettingsCoreUIEase Curve, float Progress)
{
	const float T = FMath::Clamp(Progress, 0.f, 1.f);
	const float U = 1.f - T;
	switch (Curve)
	{
	case ENorvaSettingsCoreUIEase::QuadIn:
		return T * T;
	case ENorvaSettingsCoreUIEase::QuadOut:
		return 1.f - U * U;
	case ENorvaSettingsCoreUIEase::QuadInOut:
		return T < 0.5f ? 2.f * T * T : 1.f - (2.f - 2.f * T) * (2.f - 2.f * T) / 2.f;
	case ENorvaSettingsCoreUIEase::CubicIn:
		return T * T * T;
	case ENorvaSettingsCoreUIEase::CubicOut:
		return 1.f - U * U * U;
	case ENorvaSettingsCoreUIEase::CubicInOut:
		return T < 0.5f ? 4.f * T * T * T : 1.f - (2.f - 2.f * T) * (2.f - 2.f * T) * (2.f - 2.f * T) / 2.f;
	case ENorvaSettingsCoreUIEase::BackOut:
	{
		// Overshoot constant 1.2: a slight rise above 1 before settling.
		const float V = T - 1.f;
		return 1.f + 2.2f * V * V * V + 1.2f * V * V;
	}
	default:
		return T;
	}
}
} // namespace NorvaSettingsCoreUI

FNorvaSettingsCoreUITweens& FNorvaSettingsCoreUITweens::Get()
{
	// Never deleted, so objects torn down late in shutdown can still stop their tweens.
	static FNorvaSettingsCoreUITweens* List = new FNorvaSettingsCoreUITweens();
	return *List;
}

void FNorvaSettingsCoreUITweens::Play(UObject* Target, FName Key, ENorvaSettingsCoreUITweenKind Kind, float Duration, ENorvaSettingsCoreUIEase Curve,
	TFunction<void(float)> Apply)
{
	// Without a target the tween could only end as a target that is gone: silently.
	if (!Apply || !Target)
	{
		return;
	}
	FNorvaSettingsCoreUITweens& List = Get();
	float Seconds = FMath::Max(Duration, 0.f);
	// A delay is a wait, not motion, so the theme does not change its length.
	if (Kind != ENorvaSettingsCoreUITweenKind::Delay)
	{
		const float MotionScale = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Target).MotionScale;
		if (MotionScale > 0.f)
		{
			Seconds *= MotionScale;
		}
		else
		{
			// With motion switched off, a movement jumps to its end and a fade is cut to at most
			// 0.1 seconds: 0.3 becomes 0.1, while 0.05 stays.
			Seconds = Kind == ENorvaSettingsCoreUITweenKind::Movement ? 0.f : FMath::Min(Seconds, 0.1f);
		}
	}
	const int32 Running = List.FindEntry(Target, Key);
	if (Running != INDEX_NONE)
	{
		// The replaced tween is dropped without its end value; the new one takes over from its own
		// start.
		List.RemoveAt(Running);
	}
	if (Seconds > 0.f)
	{
		FEntry& Entry = List.Entries.AddDefaulted_GetRef();
		Entry.Target = Target;
		Entry.Key = Key;
		Entry.Duration = Seconds;
		Entry.Kind = Kind;
		Entry.Curve = Curve;
		// The list gets a copy. The call below runs the local function, which stays alive even if
		// the callback stops this tween.
		Entry.Apply = Apply;
		Entry.Serial = ++List.NextSerial;
		if (Kind != ENorvaSettingsCoreUITweenKind::Delay)
		{
			// The start value shows in this frame.
			Apply(0.f);
		}
	}
	else
	{
		// Nothing is stored, so the callback has already run when Play returns. This holds for a
		// delay of zero seconds too.
		Apply(1.f);
	}
	List.UpdateTicker();
}

void FNorvaSettingsCoreUITweens::TweenOpacity(UWidget* Widget, float From, float To, float Duration, ENorvaSettingsCoreUIEase Curve)
{
	TWeakObjectPtr<UWidget> WeakWidget(Widget);
	// The fixed key makes a second opacity tween replace the first, while translation and scale,
	// with keys of their own, run beside it.
	Play(Widget, FName("RenderOpacity"), ENorvaSettingsCoreUITweenKind::Fade, Duration, Curve, [WeakWidget, From, To](float Progress) {
		if (UWidget* Target = WeakWidget.Get())
		{
			Target->SetRenderOpacity(From + (To - From) * Progress);
		}
	});
}

void FNorvaSettingsCoreUITweens::TweenTranslation(
	UWidget* Widget, const FVector2D& From, const FVector2D& To, float Duration, ENorvaSettingsCoreUIEase Curve)
{
	TWeakObjectPtr<UWidget> WeakWidget(Widget);
	Play(Widget, FName("RenderTranslation"), ENorvaSettingsCoreUITweenKind::Movement, Duration, Curve, [WeakWidget, From, To](float Progress) {
		if (UWidget* Target = WeakWidget.Get())
		{
			Target->SetRenderTranslation(From + (To - From) * double(Progress));
		}
	});
}

void FNorvaSettingsCoreUITweens::TweenScale(UWidget* Widget, float From, float To, float Duration, ENorvaSettingsCoreUIEase Curve)
{
	TWeakObjectPtr<UWidget> WeakWidget(Widget);
	Play(Widget, FName("RenderScale"), ENorvaSettingsCoreUITweenKind::Movement, Duration, Curve, [WeakWidget, From, To](float Progress) {
		if (UWidget* Target = WeakWidget.Get())
		{
			const double Scale = From + (To - From) * Progress;
			Target->SetRenderScale(FVector2D(Scale, Scale));
		}
	});
}

// Runs Callback once after the wait. Delays share the keys of the animations, so calling again
// with the same target and key starts the wait anew.
void FNorvaSettingsCoreUITweens::Tween(UObject* Target, FName Key, float Seconds, TFunction<void()> Callback)
{
	if (!Callback)
	{
		return;
	}
	Play(Target, Key, ENorvaSettingsCoreUITweenKind::Delay, Seconds, ENorvaSettingsCoreUIEase::Linear,
		[Callback = MoveTemp(Callback)](float) { Callback(); });
}

void FNorvaSettingsCoreUITweens::Stop(const UObject* Target, FName Key, bool bSnapToEnd)
{
	FNorvaSettingsCoreUITweens& List = Get();
	const int32 Index = List.FindEntry(Target, Key);
	if (Index != INDEX_NONE)
	{
		List.StopEntry(Index, bSnapToEnd);
		List.UpdateTicker();
	}
}

void FNorvaSettingsCoreUITweens::StopAll(const UObject* Target, bool bSnapToEnd)
{
	if (!Target)
	{
		return;
	}
	FNorvaSettingsCoreUITweens& List = Get();
	// The entries as they are now: a snapped end may start new tweens of the target, which stay.
	TArray<uint32> Serials;
	for (int32 Index = List.Entries.Num() - 1; Index >= 0; --Index)
	{
		if (List.Entries[Index].Target.Get() == Target)
		{
			Serials.Add(List.Entries[Index].Serial);
		}
	}
	for (const uint32 Serial : Serials)
	{
		// An earlier snapped end may already have stopped this one, so a missing serial is normal.
		const int32 Index = List.FindSerial(Serial);
		if (Index != INDEX_NONE)
		{
			List.StopEntry(Index, bSnapToEnd);
		}
	}
	List.UpdateTicker();
}

// Index must be valid, and the caller has to update the ticker afterwards. A delay is never
// snapped: stopping it cancels its callback, even with bSnapToEnd.
void FNorvaSettingsCoreUITweens::StopEntry(int32 Index, bool bSnapToEnd)
{
	// Out of the list before the call: the call may start or stop tweens, which moves entries.
	const bool bSnap = bSnapToEnd && Entries[Index].Target.IsValid() && Entries[Index].Kind != ENorvaSettingsCoreUITweenKind::Delay;
	const TFunction<void(float)> Apply = MoveTemp(Entries[Index].Apply);
	RemoveAt(Index);
	if (bSnap)
	{
		Apply(1.f);
	}
}

int32 FNorvaSettingsCoreUITweens::Find(const UObject* Target, FName Key) { return Get().FindEntry(Target, Key); }

int32 FNorvaSettingsCoreUITweens::FindEntry(const UObject* Target, FName Key) const
{
	// A target that is gone also resolves to null, so a null search would match dead entries.
	if (!Target)
	{
		return INDEX_NONE;
	}
	return Entries.IndexOfByPredicate([Target, Key](const FEntry& Entry) { return Entry.Target.Get() == Target && Entry.Key == Key; });
}

int32 FNorvaSettingsCoreUITweens::FindSerial(uint32 Serial) const
{
	return Entries.IndexOfByPredicate([Serial](const FEntry& Entry) { return Entry.Serial == Serial; });
}

void FNorvaSettingsCoreUITweens::Tick(float DeltaSeconds)
{
	// The entries as they are now, found again after every call: a callback may start or stop tweens,
	// and a tween it starts waits for the next tick.
	TArray<uint32> Serials;
	for (const FEntry& Entry : Entries)
	{
		Serials.Add(Entry.Serial);
	}
	const float Step = FMath::Max(DeltaSeconds, 0.f);
	for (const uint32 Serial : Serials)
	{
		const int32 Index = FindSerial(Serial);
		if (Index == INDEX_NONE || !Entries[Index].Target.IsValid())
		{
			// Entries whose target is gone are removed after the loop.
			continue;
		}
		FEntry& Entry = Entries[Index];
		Entry.Elapsed += Step;
		// Duration is above zero, because Play stores no other entries. After 0.15 of 0.3 seconds
		// the progress is 0.5.
		const float Progress = FMath::Clamp(Entry.Elapsed / Entry.Duration, 0.f, 1.f);
		if (Progress >= 1.f)
		{
			const TFunction<void(float)> Apply = MoveTemp(Entry.Apply);
			// Removed before the last call, so the callback can start a tween with the same key
			// and keep it. Entry must not be used after this.
			RemoveAt(Index);
			Apply(1.f);
		}
		else if (Entry.Kind != ENorvaSettingsCoreUITweenKind::Delay)
		{
			// A copy: the callback may replace or stop this very entry.
			const TFunction<void(float)> Apply = Entry.Apply;
			Apply(NorvaSettingsCoreUI::Ease(Entry.Curve, Progress));
		}
	}
	// Moved out before they are destroyed: a callback's teardown may start tweens of its own.
	TArray<TFunction<void(float)>> Dropped;
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (!Entries[Index].Target.IsValid())
		{
			Dropped.Add(MoveTemp(Entries[Index].Apply));
			RemoveAt(Index);
		}
	}
	Dropped.Empty();
	UpdateTicker();
}

bool FNorvaSettingsCoreUITweens::HandleTicker(float DeltaSeconds)
{
	Tick(DeltaSeconds);
	// UpdateTicker resets the handle once the list is empty; returning false then ends the ticker.
	return TickerHandle.IsValid();
}

// Drops the tweens without calling them, so animated values stay where they are and waiting delays
// never fire.
void FNorvaSettingsCoreUITweens::Clear()
{
	// Moved out first: destroying a callback may end objects whose teardown stops tweens.
	TArray<FEntry> Dropped = MoveTemp(Entries);
	Entries.Empty();
	UpdateTicker();
}

void FNorvaSettingsCoreUITweens::RemoveAt(int32 Index)
{
	// The last entry moves into the gap, so indices do not survive a removal. Loops that remove
	// while walking go backwards, where the moved entry has already been checked.
	Entries.RemoveAtSwap(Index);
}

void FNorvaSettingsCoreUITweens::UpdateTicker()
{
	if (!Entries.IsEmpty() && !TickerHandle.IsValid())
	{
		TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsCoreUITweens"), 0.f, [this](float DeltaSeconds) { return HandleTicker(DeltaSeconds); });
	}
	else if (Entries.IsEmpty() && TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
}
