#pragma once
// Where a material may be used; menus draw only User Interface materials.

enum EMaterialDomain : int
{
	MD_Surface,
	MD_DeferredDecal,
	MD_LightFunction,
	MD_Volume,
	MD_PostProcess,
	/** User Interface: the domain a menu's brush can draw. */
	MD_UI,
	MD_RuntimeVirtualTexture,
	MD_MAX,
};
