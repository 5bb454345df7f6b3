#include "NorvaSettingsCoreUITweens.h"

#include "Components/Widget.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace NorvaSettingsCoreUI
{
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
	static FNorvaSettingsCoreUITweens* List = new FNorvaSettingsCoreUITweens();
	return *List;
}

void FNorvaSettingsCoreUITweens::Play(UObject* Target, FName Key, ENorvaSettingsCoreUITweenKind Kind, float Duration, ENorvaSettingsCoreUIEase Curve,
	TFunction<void(float)> Apply)
{
	if (!Apply)
	{
		return;
	}
	FNorvaSettingsCoreUITweens& List = Get();
	float Seconds = FMath::Max(Duration, 0.f);
	if (Kind != ENorvaSettingsCoreUITweenKind::Delay)
	{
		const float MotionScale = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Target).MotionScale;
		if (MotionScale > 0.f)
		{
			Seconds *= MotionScale;
		}
		else
		{
			Seconds = Kind == ENorvaSettingsCoreUITweenKind::Movement ? 0.f : FMath::Min(Seconds, 0.1f);
		}
	}
	const int32 Running = List.FindEntry(Target, Key);
	if (Running != INDEX_NONE)
	{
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
		Entry.Apply = Apply;
		if (Kind != ENorvaSettingsCoreUITweenKind::Delay)
		{
			// The start value shows in this frame.
			Apply(0.f);
		}
	}
	else
	{
		Apply(1.f);
	}
	List.UpdateTicker();
}

void FNorvaSettingsCoreUITweens::TweenOpacity(UWidget* Widget, float From, float To, float Duration, ENorvaSettingsCoreUIEase Curve)
{
	TWeakObjectPtr<UWidget> WeakWidget(Widget);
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

int32 FNorvaSettingsCoreUITweens::Find(const UObject* Target, FName Key) { return Get().FindEntry(Target, Key); }

int32 FNorvaSettingsCoreUITweens::FindEntry(const UObject* Target, FName Key) const
{
	if (!Target)
	{
		return INDEX_NONE;
	}
	return Entries.IndexOfByPredicate([Target, Key](const FEntry& Entry) { return Entry.Target.Get() == Target && Entry.Key == Key; });
}

void FNorvaSettingsCoreUITweens::Tick(float DeltaSeconds)
{
	struct FKey
	{
		TWeakObjectPtr<UObject> Target;
		FName Key;
	};
	// A snapshot: tweens' callbacks may start or stop tweens.
	TArray<FKey> Keys;
	for (const FEntry& Entry : Entries)
	{
		Keys.Add({Entry.Target, Entry.Key});
	}
	const float Step = FMath::Max(DeltaSeconds, 0.f);
	for (const FKey& TweenKey : Keys)
	{
		const UObject* Target = TweenKey.Target.Get();
		const int32 Index = FindEntry(Target, TweenKey.Key);
		if (Index == INDEX_NONE)
		{
			continue;
		}
		FEntry& Entry = Entries[Index];
		Entry.Elapsed += Step;
		const float Progress = FMath::Clamp(Entry.Elapsed / Entry.Duration, 0.f, 1.f);
		if (Progress >= 1.f)
		{
			const TFunction<void(float)> Apply = std::move(Entry.Apply);
			RemoveAt(Index);
			Apply(1.f);
		}
		else if (Entry.Kind != ENorvaSettingsCoreUITweenKind::Delay)
		{
			// A copy: the callback may replace this very entry.
			const TFunction<void(float)> Apply = Entry.Apply;
			Apply(NorvaSettingsCoreUI::Ease(Entry.Curve, Progress));
		}
	}
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (!Entries[Index].Target.IsValid())
		{
			RemoveAt(Index);
		}
	}
	UpdateTicker();
}

bool FNorvaSettingsCoreUITweens::HandleTicker(float DeltaSeconds)
{
	Tick(DeltaSeconds);
	return TickerHandle.IsValid();
}

void FNorvaSettingsCoreUITweens::Reset()
{
	Entries.Empty();
	UpdateTicker();
}

void FNorvaSettingsCoreUITweens::RemoveAt(int32 Index)
{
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
