#pragma once
// A widget's children and the slots that hold them. A slot keeps the child,
// its padding and alignment (and the panel's own per-child rules); changing
// a slot invalidates the owner's layout.

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

class SWidget;

class FSlotBase
{
public:
	FSlotBase();
	explicit FSlotBase(const TSharedRef<SWidget>& InWidget);
	virtual ~FSlotBase();
	FSlotBase(const FSlotBase&) = delete;
	FSlotBase& operator=(const FSlotBase&) = delete;

	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	/** Puts a widget in the slot (the null widget empties it) and makes the owner its parent. */
	void AttachWidget(const TSharedRef<SWidget>& InWidget);
	TSharedRef<SWidget> DetachWidget();
	/** The panel the slot belongs to; null before it is added. */
	SWidget* GetOwnerWidget() const { return Owner; }
	void SetOwner(SWidget* InOwner);

	const FMargin& GetPadding() const { return SlotPadding; }
	void SetPadding(const FMargin& InPadding);
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	void SetHorizontalAlignment(EHorizontalAlignment InAlignment);
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InAlignment);

protected:
	void InvalidateOwner(EInvalidateWidgetReason Reason) const;

	SWidget* Owner = nullptr;
	TSharedRef<SWidget> Widget;
	FMargin SlotPadding;
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
};

/**
 * Declarative setters shared by a slot and its construction arguments: Derived
 * provides GetSlotRef(). Padding, alignments, content and Expose.
 */
template <class Derived, class SlotType>
class TSlotSetters
{
public:
	Derived& Padding(const FMargin& InPadding)
	{
		Slot().SetPadding(InPadding);
		return Me();
	}
	Derived& Padding(float Uniform) { return Padding(FMargin(Uniform)); }
	Derived& Padding(float Horizontal, float Vertical) { return Padding(FMargin(Horizontal, Vertical)); }
	Derived& Padding(float L, float T, float R, float B) { return Padding(FMargin(L, T, R, B)); }
	Derived& HAlign(EHorizontalAlignment InAlignment)
	{
		Slot().SetHorizontalAlignment(InAlignment);
		return Me();
	}
	Derived& VAlign(EVerticalAlignment InAlignment)
	{
		Slot().SetVerticalAlignment(InAlignment);
		return Me();
	}
	Derived& operator[](const TSharedRef<SWidget>& InWidget)
	{
		Slot().AttachWidget(InWidget);
		return Me();
	}
	/** Gives the caller the slot (valid while the panel holds it). */
	Derived& Expose(SlotType*& OutSlot)
	{
		OutSlot = &Slot();
		return Me();
	}

protected:
	SlotType& Slot() { return static_cast<Derived*>(this)->GetSlotRef(); }
	Derived& Me() { return *static_cast<Derived*>(this); }
};

/** Construction arguments of a slot: owns the slot until the panel takes it. */
template <class SlotType, template <class, class> class Setters>
class TSlotArguments : public Setters<TSlotArguments<SlotType, Setters>, SlotType>
{
public:
	TSlotArguments() : SlotPtr(std::make_unique<SlotType>()) {}
	SlotType& GetSlotRef() { return *SlotPtr; }
	TUniquePtr<SlotType> StealSlot() { return std::move(SlotPtr); }

private:
	TUniquePtr<SlotType> SlotPtr;
};

class FChildren
{
public:
	explicit FChildren(SWidget* InOwner) : Owner(InOwner) {}
	virtual ~FChildren() = default;
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) const = 0;
	SWidget& GetOwner() const { return *Owner; }

protected:
	SWidget* Owner;
};

class FNoChildren : public FChildren
{
public:
	explicit FNoChildren(SWidget* InOwner) : FChildren(InOwner) {}
	int32 Num() const override { return 0; }
	TSharedRef<SWidget> GetChildAt(int32 Index) const override;
};

/** The one slot of a compound widget. */
class FSimpleSlot : public FSlotBase, public TSlotSetters<FSimpleSlot, FSimpleSlot>
{
public:
	FSimpleSlot& GetSlotRef() { return *this; }
};

/** A panel slot with nothing but padding and alignment, for panels that need no more. */
class FBasicLayoutSlot : public FSlotBase, public TSlotSetters<FBasicLayoutSlot, FBasicLayoutSlot>
{
public:
	using FSlotArguments = TSlotArguments<FBasicLayoutSlot, TSlotSetters>;
	FBasicLayoutSlot& GetSlotRef() { return *this; }
};

class FSimpleSlotChildren : public FChildren, public FSimpleSlot
{
public:
	explicit FSimpleSlotChildren(SWidget* InOwner) : FChildren(InOwner) { SetOwner(InOwner); }
	int32 Num() const override { return 1; }
	TSharedRef<SWidget> GetChildAt(int32) const override { return GetWidget(); }
	using FSimpleSlot::operator[];
	using FSimpleSlot::Padding;
	using FSimpleSlot::HAlign;
	using FSimpleSlot::VAlign;
};

/** The slots of a panel, in order. */
template <class SlotType>
class TPanelChildren : public FChildren
{
public:
	explicit TPanelChildren(SWidget* InOwner) : FChildren(InOwner) {}
	int32 Num() const override { return int32(Slots.size()); }
	TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Slots[size_t(Index)]->GetWidget(); }

	SlotType& operator[](int32 Index) { return *Slots[size_t(Index)]; }
	const SlotType& operator[](int32 Index) const { return *Slots[size_t(Index)]; }
	SlotType& Add(TUniquePtr<SlotType> Slot) { return Insert(std::move(Slot), Num()); }
	SlotType& Insert(TUniquePtr<SlotType> Slot, int32 Index)
	{
		Slot->SetOwner(Owner);
		Index = FMath::Clamp(Index, 0, Num());
		Slots.insert(Slots.begin() + Index, std::move(Slot));
		return *Slots[size_t(Index)];
	}
	void RemoveAt(int32 Index) { Slots.erase(Slots.begin() + Index); }
	/** Index of the slot holding the widget; INDEX_NONE when none does. */
	int32 Find(const SWidget& InWidget) const
	{
		for (int32 I = 0; I < Num(); ++I)
		{
			if (Slots[size_t(I)]->GetWidget().get() == &InWidget)
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	void Empty() { Slots.clear(); }
	void Move(int32 From, int32 To)
	{
		TUniquePtr<SlotType> S = std::move(Slots[size_t(From)]);
		Slots.erase(Slots.begin() + From);
		Slots.insert(Slots.begin() + FMath::Clamp(To, 0, Num()), std::move(S));
	}

private:
	TArray<TUniquePtr<SlotType>> Slots;
};

namespace NorvaSlotlessChildren
{
/** The child's parent becomes the owner (nothing for the null widget). */
void Attach(SWidget* Owner, const TSharedRef<SWidget>& Child);
/** The child forgets the owner as its parent. */
void Detach(SWidget* Owner, const TSharedRef<SWidget>& Child);
/** The owner's child order changed (its paint only, when changes do not touch the prepass). */
void Changed(SWidget* Owner, bool bInvalidatePrepass);
} // namespace NorvaSlotlessChildren

/**
 * Children without slots: a panel that places its children itself keeps
 * them here, in order. Adding gives a child its parent; removing takes it
 * back. Changes invalidate the owner's child order (and with it its layout).
 */
template <class ChildType = SWidget>
class TSlotlessChildren : public FChildren
{
public:
	explicit TSlotlessChildren(SWidget* InOwner, bool InbChangesInvalidatePrepass = true)
		: FChildren(InOwner), bChangesInvalidatePrepass(InbChangesInvalidatePrepass)
	{
	}
	TSlotlessChildren(const TSlotlessChildren&) = delete;
	TSlotlessChildren& operator=(const TSlotlessChildren&) = delete;
	~TSlotlessChildren() override
	{
		for (const TSharedRef<ChildType>& Child : Children)
		{
			NorvaSlotlessChildren::Detach(Owner, Child);
		}
	}

	int32 Num() const override { return int32(Children.size()); }
	TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Children[size_t(Index)]; }
	TSharedRef<ChildType> operator[](int32 Index) const { return Children[size_t(Index)]; }

	/** Index of the new child. */
	int32 Add(const TSharedRef<ChildType>& Child) { return Insert(Child, Num()); }
	int32 Insert(const TSharedRef<ChildType>& Child, int32 Index)
	{
		Index = FMath::Clamp(Index, 0, Num());
		Children.insert(Children.begin() + Index, Child);
		NorvaSlotlessChildren::Attach(Owner, Child);
		NorvaSlotlessChildren::Changed(Owner, bChangesInvalidatePrepass);
		return Index;
	}
	/** How many were removed (every occurrence goes). */
	int32 Remove(const TSharedRef<ChildType>& Child)
	{
		int32 Removed = 0;
		for (int32 Index = Num() - 1; Index >= 0; --Index)
		{
			if (Children[size_t(Index)] == Child)
			{
				RemoveAt(Index);
				++Removed;
			}
		}
		return Removed;
	}
	void RemoveAt(int32 Index)
	{
		if (Index < 0 || Index >= Num())
		{
			return;
		}
		TSharedRef<ChildType> Child = Children[size_t(Index)];
		Children.erase(Children.begin() + Index);
		NorvaSlotlessChildren::Detach(Owner, Child);
		NorvaSlotlessChildren::Changed(Owner, bChangesInvalidatePrepass);
	}
	/** Index of the child; INDEX_NONE when absent. */
	int32 Find(const TSharedRef<ChildType>& Child) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Children[size_t(Index)] == Child)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	void Empty()
	{
		while (Num() > 0)
		{
			RemoveAt(Num() - 1);
		}
	}
	void Reset() { Empty(); }

private:
	TArray<TSharedRef<ChildType>> Children;
	bool bChangesInvalidatePrepass;
};
