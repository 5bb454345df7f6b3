#pragma once
// Whether a widget is drawn, takes space and can be hit by the pointer.
// Collapsed takes no space; Hidden keeps its space but is neither drawn nor
// hit; HitTestInvisible is drawn but neither it nor its children are hit;
// SelfHitTestInvisible lets the children be hit.

#include "CoreTypes.h"

struct EVisibility
{
	static const EVisibility Visible;
	static const EVisibility Collapsed;
	static const EVisibility Hidden;
	static const EVisibility HitTestInvisible;
	static const EVisibility SelfHitTestInvisible;
	static const EVisibility All;

	constexpr EVisibility() : Value(VIS_Visible) {}

	constexpr bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	constexpr bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }

	/** Drawn. */
	constexpr bool IsVisible() const { return (Value & VISPRIVATE_Visible) != 0; }
	/** Takes no space. */
	constexpr bool IsCollapsed() const { return Value == VIS_Collapsed; }
	constexpr bool IsHitTestVisible() const { return (Value & VISPRIVATE_SelfHitTestVisible) != 0; }
	constexpr bool AreChildrenHitTestVisible() const { return (Value & VISPRIVATE_ChildrenHitTestVisible) != 0; }

	const char* ToString() const;

private:
	enum Private : uint8
	{
		VISPRIVATE_Visible = 0x1 << 0,
		VISPRIVATE_Collapsed = 0x1 << 1,
		VISPRIVATE_Hidden = 0x1 << 2,
		VISPRIVATE_SelfHitTestVisible = 0x1 << 3,
		VISPRIVATE_ChildrenHitTestVisible = 0x1 << 4,
		VIS_Visible = VISPRIVATE_Visible | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_Collapsed = VISPRIVATE_Collapsed,
		VIS_Hidden = VISPRIVATE_Hidden,
		VIS_HitTestInvisible = VISPRIVATE_Visible,
		VIS_SelfHitTestInvisible = VISPRIVATE_Visible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_All = 0x1F,
	};
	constexpr explicit EVisibility(uint8 InValue) : Value(InValue) {}
	uint8 Value;
};

inline constexpr EVisibility EVisibility::Visible{EVisibility::VIS_Visible};
inline constexpr EVisibility EVisibility::Collapsed{EVisibility::VIS_Collapsed};
inline constexpr EVisibility EVisibility::Hidden{EVisibility::VIS_Hidden};
inline constexpr EVisibility EVisibility::HitTestInvisible{EVisibility::VIS_HitTestInvisible};
inline constexpr EVisibility EVisibility::SelfHitTestInvisible{EVisibility::VIS_SelfHitTestInvisible};
inline constexpr EVisibility EVisibility::All{EVisibility::VIS_All};
